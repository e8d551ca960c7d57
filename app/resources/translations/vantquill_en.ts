<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
</context>
</TS>
