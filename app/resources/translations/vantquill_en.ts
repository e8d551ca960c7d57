<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>VQAddressLines</name>
    <message numerus="yes">
        <source>%n lines not added: %1</source>
        <translation>
            <numerusform>%n line not added: %1</numerusform>
            <numerusform>%n lines not added: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQAppController</name>
    <message numerus="yes">
        <source>Idle. Next check in about %n minutes</source>
        <translation>
            <numerusform>Idle. Next check in about %n minute</numerusform>
            <numerusform>Idle. Next check in about %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Idle. Next check in about %n hours</source>
        <translation>
            <numerusform>Idle. Next check in about %n hour</numerusform>
            <numerusform>Idle. Next check in about %n hours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1. %n check(s) failed in the last cycle.</source>
        <translation>
            <numerusform>%1. %n check failed in the last cycle.</numerusform>
            <numerusform>%1. %n checks failed in the last cycle.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n pages updated</source>
        <translation>
            <numerusform>%1: %n page updated</numerusform>
            <numerusform>%1: %n pages updated</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pages did not open: %1</source>
        <translation>
            <numerusform>%n page did not open: %1</numerusform>
            <numerusform>%n pages did not open: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported %n watcher(s) to %1 as %2.</source>
        <translation>
            <numerusform>Exported %n watcher to %1 as %2.</numerusform>
            <numerusform>Exported %n watchers to %1 as %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQChangeLines</name>
    <message numerus="yes">
        <source>… %n unchanged lines …</source>
        <translation>
            <numerusform>… %n unchanged line …</numerusform>
            <numerusform>… %n unchanged lines …</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQChangeNotification</name>
    <message numerus="yes">
        <source>%n pages have changed</source>
        <translation>
            <numerusform>%n page has changed</numerusform>
            <numerusform>%n pages have changed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) changed</source>
        <translation>
            <numerusform>%n page changed</numerusform>
            <numerusform>%n pages changed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new</source>
        <translation>
            <numerusform>%n new</numerusform>
            <numerusform>%n new</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new page(s)</source>
        <translation>
            <numerusform>%n new page</numerusform>
            <numerusform>%n new pages</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQHeadlessCommands</name>
    <message numerus="yes">
        <source>Added %n watchers</source>
        <translation>
            <numerusform>Added %n watcher</numerusform>
            <numerusform>Added %n watchers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exported %n watcher(s) to %1 as %2</source>
        <translation>
            <numerusform>Exported %n watcher to %1 as %2</numerusform>
            <numerusform>Exported %n watchers to %1 as %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQListImport</name>
    <message numerus="yes">
        <source>Added %n watcher(s)</source>
        <translation>
            <numerusform>Added %n watcher</numerusform>
            <numerusform>Added %n watchers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n already in the list</source>
        <translation>
            <numerusform>, skipped %n already in the list</numerusform>
            <numerusform>, skipped %n already in the list</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n urlwatch job(s) of other kinds (commands, browser jobs)</source>
        <translation>
            <numerusform>, skipped %n urlwatch job of another kind (commands, browser jobs)</numerusform>
            <numerusform>, skipped %n urlwatch jobs of other kinds (commands, browser jobs)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n entr(y/ies) whose address is not an http or https address</source>
        <translation>
            <numerusform>, skipped %n entry whose address is not an http or https address</numerusform>
            <numerusform>, skipped %n entries whose address is not an http or https address</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, left out %n urlwatch filter(s) that have no counterpart here: %1</source>
        <translation>
            <numerusform>, left out %n urlwatch filter that has no counterpart here: %1</numerusform>
            <numerusform>, left out %n urlwatch filters that have no counterpart here: %1</numerusform>
        </translation>
    </message>
</context>
</TS>
