<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EditWatcher</name>
    <message>
        <source>Edit Watcher</source>
        <translation>Wächter bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Adresse:</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>KXExtensions</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Clear Highlights</source>
        <translation>Markierungen entfernen</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Watcher</source>
        <translation>&amp;Wächter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;New Watcher</source>
        <translation>&amp;Neuer Wächter</translation>
    </message>
    <message>
        <source>Add a new watcher at the end of the list</source>
        <translation>Einen neuen Wächter am Ende der Liste anlegen</translation>
    </message>
    <message>
        <source>&amp;Edit Watcher…</source>
        <translation>Wächter &amp;bearbeiten …</translation>
    </message>
    <message>
        <source>Edit the selected watcher</source>
        <translation>Den ausgewählten Wächter bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Delete Watcher</source>
        <translation>Wächter &amp;löschen</translation>
    </message>
    <message>
        <source>Delete the selected watcher</source>
        <translation>Den ausgewählten Wächter löschen</translation>
    </message>
    <message>
        <source>&amp;Open Page</source>
        <translation>Seite ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open the selected watcher&apos;s page in your web browser</source>
        <translation>Die Seite des ausgewählten Wächters im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Open &amp;Updated Pages</source>
        <translation>&amp;Aktualisierte Seiten öffnen</translation>
    </message>
    <message>
        <source>Open every updated page in your web browser</source>
        <translation>Alle aktualisierten Seiten im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>C&amp;lear Highlights</source>
        <translation>&amp;Markierungen entfernen</translation>
    </message>
    <message>
        <source>Mark every watcher as seen</source>
        <translation>Alle Wächter als gesehen markieren</translation>
    </message>
    <message>
        <source>&amp;Check Now</source>
        <translation>&amp;Jetzt prüfen</translation>
    </message>
    <message>
        <source>Check every watcher now</source>
        <translation>Alle Wächter jetzt prüfen</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Einstellungen …</translation>
    </message>
    <message>
        <source>Show the preferences</source>
        <translation>Die Einstellungen anzeigen</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>Fenster &amp;schließen</translation>
    </message>
    <message>
        <source>Close the window and quit</source>
        <translation>Das Fenster schließen und das Programm beenden</translation>
    </message>
    <message>
        <source>&amp;Quit Vantquill</source>
        <translation>Vantquill &amp;beenden</translation>
    </message>
    <message>
        <source>Quit Vantquill</source>
        <translation>Vantquill beenden</translation>
    </message>
    <message>
        <source>Vantquill &amp;Web Site</source>
        <translation>&amp;Website von Vantquill</translation>
    </message>
    <message>
        <source>Visit the Vantquill web site</source>
        <translation>Die Website von Vantquill besuchen</translation>
    </message>
    <message>
        <source>Show C&amp;hanges</source>
        <translation>Ä&amp;nderungen zeigen</translation>
    </message>
    <message>
        <source>Show what changed on the selected watcher&apos;s page</source>
        <translation>Zeigen, was sich auf der Seite des ausgewählten Wächters geändert hat</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move the selected watcher up by one row</source>
        <translation>Den ausgewählten Wächter eine Zeile nach oben verschieben</translation>
    </message>
    <message>
        <source>Alt+Up</source>
        <translation>Alt+Up</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move the selected watcher down by one row</source>
        <translation>Den ausgewählten Wächter eine Zeile nach unten verschieben</translation>
    </message>
    <message>
        <source>Alt+Down</source>
        <translation>Alt+Down</translation>
    </message>
    <message>
        <source>Check &amp;Selected</source>
        <translation>&amp;Ausgewählte prüfen</translation>
    </message>
    <message>
        <source>Check the selected watchers now</source>
        <translation>Die ausgewählten Wächter jetzt prüfen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>S&amp;top Checking</source>
        <translation>Prüfung a&amp;bbrechen</translation>
    </message>
    <message>
        <source>Stop the running check; what it found so far is kept</source>
        <translation>Die laufende Prüfung abbrechen; was sie bis dahin gefunden hat, bleibt erhalten</translation>
    </message>
    <message>
        <source>Ctrl+.</source>
        <translation>Ctrl+.</translation>
    </message>
    <message>
        <source>&amp;About Vantquill</source>
        <translation>Ü&amp;ber Vantquill</translation>
    </message>
    <message>
        <source>Show the version and the licence of Vantquill</source>
        <translation>Version und Lizenz von Vantquill anzeigen</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Show the version of Qt</source>
        <translation>Die Version von Qt anzeigen</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>&amp;Importieren …</translation>
    </message>
    <message>
        <source>Add the pages of another program&apos;s list: OPML, urlwatch jobs or addresses</source>
        <translation>Die Seiten aus der Liste eines anderen Programms hinzufügen: OPML, urlwatch-Jobs oder Adressen</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>E&amp;xportieren …</translation>
    </message>
    <message>
        <source>Save the list for another program: OPML, urlwatch jobs or addresses</source>
        <translation>Die Liste für ein anderes Programm speichern: OPML, urlwatch-Jobs oder Adressen</translation>
    </message>
    <message>
        <source>Watchers</source>
        <translation>Wächter</translation>
    </message>
    <message>
        <source>The watched pages. Enter opens or edits the selected one, as the preferences say.</source>
        <translation>Die beobachteten Seiten. Die Eingabetaste öffnet oder bearbeitet die ausgewählte, wie es die Einstellungen sagen.</translation>
    </message>
    <message>
        <source>Check progress</source>
        <translation>Fortschritt der Prüfung</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Vantquill Preferences</source>
        <translation>Vantquill-Einstellungen</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Site-aware: use news feeds and site rules, ignore numbers, scripts and ads</source>
        <translation>Seitenspezifisch: Nachrichten-Feeds und Seitenregeln verwenden, Zahlen, Skripte und Werbung ignorieren</translation>
    </message>
    <message>
        <source>Filtered: ignore scripts, images and ads</source>
        <translation>Gefiltert: Skripte, Bilder und Werbung ignorieren</translation>
    </message>
    <message>
        <source>Plain: compare the page as it is fetched</source>
        <translation>Unverändert: die Seite so vergleichen, wie sie abgerufen wird</translation>
    </message>
    <message>
        <source>Check for changes:</source>
        <translation>Auf Änderungen prüfen:</translation>
    </message>
    <message>
        <source>Every 5 minutes</source>
        <translation>Alle 5 Minuten</translation>
    </message>
    <message>
        <source>Every 15 minutes</source>
        <translation>Alle 15 Minuten</translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation>Alle 30 Minuten</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Stündlich</translation>
    </message>
    <message>
        <source>Every 2 hours</source>
        <translation>Alle 2 Stunden</translation>
    </message>
    <message>
        <source>Every 4 hours</source>
        <translation>Alle 4 Stunden</translation>
    </message>
    <message>
        <source>Every 12 hours</source>
        <translation>Alle 12 Stunden</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Double-click on a watcher</source>
        <translation>Doppelklick auf einen Wächter</translation>
    </message>
    <message>
        <source>Opens the page in the web browser</source>
        <translation>Öffnet die Seite im Webbrowser</translation>
    </message>
    <message>
        <source>Edits the watcher</source>
        <translation>Bearbeitet den Wächter</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Benachrichtigung</translation>
    </message>
    <message>
        <source>When a page changes:</source>
        <translation>Wenn sich eine Seite ändert:</translation>
    </message>
    <message>
        <source>Do not ask for attention</source>
        <translation>Nicht auf sich aufmerksam machen</translation>
    </message>
    <message>
        <source>Ask for attention once</source>
        <translation>Einmal auf sich aufmerksam machen</translation>
    </message>
    <message>
        <source>Ask for attention until I switch to Vantquill</source>
        <translation>Auf sich aufmerksam machen, bis ich zu Vantquill wechsle</translation>
    </message>
    <message>
        <source>Application icon:</source>
        <translation>Programmsymbol:</translation>
    </message>
    <message>
        <source>Do not show a count</source>
        <translation>Keine Anzahl anzeigen</translation>
    </message>
    <message>
        <source>Show the count of updated pages</source>
        <translation>Die Anzahl der aktualisierten Seiten anzeigen</translation>
    </message>
    <message>
        <source>Show a desktop notification when a check finds changes</source>
        <translation>Eine Desktop-Benachrichtigung zeigen, wenn eine Prüfung Änderungen findet</translation>
    </message>
    <message>
        <source>In the Background</source>
        <translation>Im Hintergrund</translation>
    </message>
    <message>
        <source>Keep checking in the system tray when the window is closed</source>
        <translation>Im Systemabschnitt der Kontrollleiste weiterprüfen, wenn das Fenster geschlossen wird</translation>
    </message>
    <message>
        <source>Start Vantquill in the system tray when I log in</source>
        <translation>Vantquill bei der Anmeldung im Systemabschnitt der Kontrollleiste starten</translation>
    </message>
    <message>
        <source>Check up to</source>
        <translation>Bis zu</translation>
    </message>
    <message>
        <source>Pages checked at once</source>
        <translation>Gleichzeitig geprüfte Seiten</translation>
    </message>
    <message>
        <source>pages at once</source>
        <translation>Seiten gleichzeitig prüfen</translation>
    </message>
</context>
<context>
    <name>VQAddressLines</name>
    <message>
        <source>no http or https address</source>
        <translation>keine http- oder https-Adresse</translation>
    </message>
    <message>
        <source>its http or https address is not a valid web address</source>
        <translation>ihre http- oder https-Adresse ist keine gültige Webadresse</translation>
    </message>
    <message>
        <source>longer than %1 characters</source>
        <translation>länger als %1 Zeichen</translation>
    </message>
    <message numerus="yes">
        <source>%n lines not added: %1</source>
        <translation>
            <numerusform>%n Zeile nicht hinzugefügt: %1</numerusform>
            <numerusform>%n Zeilen nicht hinzugefügt: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQAppController</name>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Checking %1</source>
        <translation>%1 wird geprüft</translation>
    </message>
    <message>
        <source>Idle. Next check in about one minute</source>
        <translation>Bereit. Nächste Prüfung in etwa einer Minute</translation>
    </message>
    <message numerus="yes">
        <source>Idle. Next check in about %n minutes</source>
        <translation>
            <numerusform>Bereit. Nächste Prüfung in etwa %n Minute</numerusform>
            <numerusform>Bereit. Nächste Prüfung in etwa %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Idle. Next check in about %n hours</source>
        <translation>
            <numerusform>Bereit. Nächste Prüfung in etwa %n Stunde</numerusform>
            <numerusform>Bereit. Nächste Prüfung in etwa %n Stunden</numerusform>
        </translation>
    </message>
    <message>
        <source>New Watcher</source>
        <translation>Neuer Wächter</translation>
    </message>
    <message>
        <source>Create a new watcher</source>
        <translation>Einen neuen Wächter anlegen</translation>
    </message>
    <message>
        <source>Delete Watcher</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete the selected watcher</source>
        <translation>Den ausgewählten Wächter löschen</translation>
    </message>
    <message>
        <source>Edit Watcher</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Edit the selected watcher</source>
        <translation>Den ausgewählten Wächter bearbeiten</translation>
    </message>
    <message>
        <source>Launch URL</source>
        <translation>Seite öffnen</translation>
    </message>
    <message>
        <source>Open a new web browser window for the selected page</source>
        <translation>Die ausgewählte Seite in einem neuen Browserfenster öffnen</translation>
    </message>
    <message>
        <source>Open Updated Pages</source>
        <translation>Aktualisierte öffnen</translation>
    </message>
    <message>
        <source>Open a new web browser window for updated pages</source>
        <translation>Die aktualisierten Seiten in neuen Browserfenstern öffnen</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt prüfen</translation>
    </message>
    <message>
        <source>Check now for updated web pages</source>
        <translation>Jetzt nach aktualisierten Webseiten suchen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Änderungen zeigen</translation>
    </message>
    <message>
        <source>Show what changed on the selected page</source>
        <translation>Zeigen, was sich auf der ausgewählten Seite geändert hat</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten verschieben</translation>
    </message>
    <message>
        <source>Add Watchers</source>
        <translation>Wächter hinzufügen</translation>
    </message>
    <message>
        <source>Open %1 pages?</source>
        <translation>%1 Seiten öffnen?</translation>
    </message>
    <message>
        <source>Each updated page opens in your web browser, one after another, in list order.</source>
        <translation>Jede aktualisierte Seite wird im Webbrowser geöffnet, eine nach der anderen, in der Reihenfolge der Liste.</translation>
    </message>
    <message>
        <source>Open %1 Pages</source>
        <translation>%1 Seiten öffnen</translation>
    </message>
    <message>
        <source>About Vantquill</source>
        <translation>Über Vantquill</translation>
    </message>
    <message>
        <source>Vantquill %1</source>
        <translation>Vantquill %1</translation>
    </message>
    <message>
        <source>Watches web pages and tells you which of them have changed.</source>
        <translation>Überwacht Webseiten und zeigt an, welche sich geändert haben.</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>Lizenz: %1</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>Move Watcher</source>
        <translation>Wächter verschieben</translation>
    </message>
    <message>
        <source>Add Dropped Watchers</source>
        <translation>Abgelegte Wächter hinzufügen</translation>
    </message>
    <message>
        <source>Delete Watchers</source>
        <translation>Wächter löschen</translation>
    </message>
    <message numerus="yes">
        <source>%1. %n check(s) failed in the last cycle.</source>
        <translation>
            <numerusform>%1. %n Prüfung ist im letzten Durchgang fehlgeschlagen.</numerusform>
            <numerusform>%1. %n Prüfungen sind im letzten Durchgang fehlgeschlagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Lists of pages (*.opml *.xml *.yaml *.yml *.txt)</source>
        <translation>Seitenlisten (*.opml *.xml *.yaml *.yml *.txt)</translation>
    </message>
    <message>
        <source>OPML outlines (*.opml *.xml)</source>
        <translation>OPML-Gliederungen (*.opml *.xml)</translation>
    </message>
    <message>
        <source>urlwatch job lists (*.yaml *.yml)</source>
        <translation>urlwatch-Joblisten (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>Addresses, one a line (*.txt)</source>
        <translation>Adressen, eine je Zeile (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>There is no watcher list.</source>
        <translation>Es gibt keine Wächterliste.</translation>
    </message>
    <message>
        <source>Import Watchers</source>
        <translation>Wächter importieren</translation>
    </message>
    <message>
        <source>The list was imported.</source>
        <translation>Die Liste wurde importiert.</translation>
    </message>
    <message>
        <source>%1 cannot be imported.</source>
        <translation>%1 kann nicht importiert werden.</translation>
    </message>
    <message>
        <source>Export Watchers</source>
        <translation>Wächter exportieren</translation>
    </message>
    <message>
        <source>The list was exported.</source>
        <translation>Die Liste wurde exportiert.</translation>
    </message>
    <message>
        <source>The list cannot be exported.</source>
        <translation>Die Liste kann nicht exportiert werden.</translation>
    </message>
    <message>
        <source>GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>GNU General Public License, Version 3 oder neuer (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>KXFramework %1, under the GNU Lesser General Public License, version 2.1 or later (LGPL-2.1-or-later)</source>
        <translation>KXFramework %1, unter der GNU Lesser General Public License, Version 2.1 oder neuer (LGPL-2.1-or-later)</translation>
    </message>
    <message>
        <source>Show Vantquill</source>
        <translation>Vantquill zeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n pages updated</source>
        <translation>
            <numerusform>%1: %n Seite aktualisiert</numerusform>
            <numerusform>%1: %n Seiten aktualisiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Your watchers could not be saved in the list (%1). They were written to %2.</source>
        <translation>Ihre Wächter konnten nicht in der Liste gespeichert werden (%1). Sie wurden in %2 geschrieben.</translation>
    </message>
    <message>
        <source>Watchers saved beside the list</source>
        <translation>Wächter neben der Liste gespeichert</translation>
    </message>
    <message>
        <source>not a web address</source>
        <translation>keine Webadresse</translation>
    </message>
    <message>
        <source>no web browser found</source>
        <translation>kein Webbrowser gefunden</translation>
    </message>
    <message>
        <source>%1 did not open: %2</source>
        <translation>%1 wurde nicht geöffnet: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n pages did not open: %1</source>
        <translation>
            <numerusform>%n Seite wurde nicht geöffnet: %1</numerusform>
            <numerusform>%n Seiten wurden nicht geöffnet: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The import was cancelled; nothing was added.</source>
        <translation>Der Import wurde abgebrochen; nichts wurde hinzugefügt.</translation>
    </message>
    <message>
        <source>Another import is still running.</source>
        <translation>Ein anderer Import läuft noch.</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>%1 wird gelesen …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>%1. %2.</source>
        <translation>%1. %2.</translation>
    </message>
    <message>
        <source>the window is closing</source>
        <translation>das Fenster wird geschlossen</translation>
    </message>
    <message>
        <source>there is no watcher %1 (see --list)</source>
        <translation>es gibt keinen Wächter %1 (siehe --list)</translation>
    </message>
    <message>
        <source>Filter by title or address</source>
        <translation>Nach Titel oder Adresse filtern</translation>
    </message>
    <message>
        <source>Clear Filter</source>
        <translation>Filter leeren</translation>
    </message>
    <message>
        <source>&amp;Filter Rows</source>
        <translation>Zeilen &amp;filtern</translation>
    </message>
    <message>
        <source>Show only the watchers whose title or address holds a text</source>
        <translation>Nur die Wächter zeigen, deren Titel oder Adresse einen Text enthält</translation>
    </message>
    <message>
        <source>&amp;Select Failed Checks</source>
        <translation>Fehlgeschlagene Prüfungen au&amp;swählen</translation>
    </message>
    <message>
        <source>Select the watchers whose last check failed</source>
        <translation>Die Wächter auswählen, deren letzte Prüfung fehlschlug</translation>
    </message>
    <message>
        <source>No check failed</source>
        <translation>Keine Prüfung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The watcher list could not be read; it was moved to %1</source>
        <translation>Die Wächterliste konnte nicht gelesen werden; sie wurde nach %1 verschoben</translation>
    </message>
    <message>
        <source>%1 could not be read (%2). It was moved to %3 as it was, and the list started afresh.</source>
        <translation>%1 konnte nicht gelesen werden (%2). Die Datei wurde unverändert nach %3 verschoben, und die Liste beginnt neu.</translation>
    </message>
    <message>
        <source>The watcher list could not be read; it is left as it is</source>
        <translation>Die Wächterliste konnte nicht gelesen werden; sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>%1 could not be read (%2), nor moved aside. It is left as it is and will not be overwritten: changes to the list are not saved.</source>
        <translation>%1 konnte weder gelesen (%2) noch beiseitegelegt werden. Die Datei bleibt, wie sie ist, und wird nicht überschrieben: Änderungen an der Liste werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Watcher List Unreadable</source>
        <translation>Wächterliste nicht lesbar</translation>
    </message>
    <message>
        <source>The watcher list could not be read.</source>
        <translation>Die Wächterliste konnte nicht gelesen werden.</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n watcher(s) to %1 as %2.</source>
        <translation>
            <numerusform>%n Wächter nach %1 exportiert (%2).</numerusform>
            <numerusform>%n Wächter nach %1 exportiert (%2).</numerusform>
        </translation>
    </message>
    <message>
        <source>The pattern was not added: %1</source>
        <translation>Das Muster wurde nicht hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Changes like %1 are ignored from now on</source>
        <translation>Änderungen wie %1 werden ab jetzt ignoriert</translation>
    </message>
</context>
<context>
    <name>VQApplicationService</name>
    <message>
        <source>the window is not ready to change watchers</source>
        <translation>das Fenster ist noch nicht bereit, Wächter zu ändern</translation>
    </message>
</context>
<context>
    <name>VQAutostartEntry</name>
    <message>
        <source>the start-at-login entry %1 cannot be removed</source>
        <translation>der Eintrag zum Start bei der Anmeldung %1 kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written into a start-at-login entry: %1</source>
        <translation>der Pfad des Programms kann nicht in einen Eintrag zum Start bei der Anmeldung geschrieben werden: %1</translation>
    </message>
    <message>
        <source>the start-at-login entry %1 cannot be written: %2</source>
        <translation>der Eintrag zum Start bei der Anmeldung %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>VQBrowserProfile</name>
    <message>
        <source>pages are rendered only by a graphical application</source>
        <translation>Seiten werden nur von einer grafischen Anwendung dargestellt</translation>
    </message>
    <message>
        <source>Qt WebEngine cannot start: its helper program %1 is missing</source>
        <translation>Qt WebEngine kann nicht starten: sein Hilfsprogramm %1 fehlt</translation>
    </message>
</context>
<context>
    <name>VQChangeLines</name>
    <message numerus="yes">
        <source>… %n unchanged lines …</source>
        <translation>
            <numerusform>… %n unveränderte Zeile …</numerusform>
            <numerusform>… %n unveränderte Zeilen …</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQChangeNotification</name>
    <message>
        <source>%1 has changed</source>
        <translation>%1 hat sich geändert</translation>
    </message>
    <message numerus="yes">
        <source>%n pages have changed</source>
        <translation>
            <numerusform>%n Seite hat sich geändert</numerusform>
            <numerusform>%n Seiten haben sich geändert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Änderungen zeigen</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) changed</source>
        <translation>
            <numerusform>%n Seite geändert</numerusform>
            <numerusform>%n Seiten geändert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new</source>
        <translation>
            <numerusform>%n neu</numerusform>
            <numerusform>%n neu</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new page(s)</source>
        <translation>
            <numerusform>%n neue Seite</numerusform>
            <numerusform>%n neue Seiten</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is new: first check done</source>
        <translation>%1 ist neu: zum ersten Mal geprüft</translation>
    </message>
    <message>
        <source>%1 (new)</source>
        <translation>%1 (neu)</translation>
    </message>
</context>
<context>
    <name>VQChangesView</name>
    <message>
        <source>[deleted: %1]</source>
        <translation>[gelöscht: %1]</translation>
    </message>
    <message>
        <source>[inserted: %1]</source>
        <translation>[eingefügt: %1]</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>The newer text, with the words deleted from the older text and the words inserted into it marked as such.</source>
        <translation>Der neuere Text; die aus dem älteren Text gelöschten und die in ihn eingefügten Wörter sind als solche gekennzeichnet.</translation>
    </message>
</context>
<context>
    <name>VQCheckNotifier</name>
    <message>
        <source>not a web address</source>
        <translation>keine Webadresse</translation>
    </message>
    <message>
        <source>%1 did not open: %2</source>
        <translation>%1 wurde nicht geöffnet: %2</translation>
    </message>
    <message>
        <source>the watcher list could not be saved: %1</source>
        <translation>die Wächterliste konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>the window cannot be started</source>
        <translation>das Fenster kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>the window does not show the changes: %1</source>
        <translation>das Fenster zeigt die Änderungen nicht: %1</translation>
    </message>
</context>
<context>
    <name>VQCheckOutcome</name>
    <message>
        <source>not a web address</source>
        <translation>keine Webadresse</translation>
    </message>
    <message>
        <source>name not found</source>
        <translation>Name nicht gefunden</translation>
    </message>
    <message>
        <source>name not found: %1</source>
        <translation>Name nicht gefunden: %1</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>could not connect</source>
        <translation>keine Verbindung möglich</translation>
    </message>
    <message>
        <source>could not connect: %1</source>
        <translation>keine Verbindung möglich: %1</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>TLS failure</source>
        <translation>TLS-Fehler</translation>
    </message>
    <message>
        <source>TLS failure: %1</source>
        <translation>TLS-Fehler: %1</translation>
    </message>
    <message>
        <source>HTTP status %1</source>
        <translation>HTTP-Status %1</translation>
    </message>
    <message>
        <source>page larger than the limit of %1</source>
        <translation>Seite größer als die Grenze von %1</translation>
    </message>
    <message>
        <source>page larger than the limit</source>
        <translation>Seite größer als die Grenze</translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation>zu viele Weiterleitungen</translation>
    </message>
    <message>
        <source>redirected to an address that is not a web address</source>
        <translation>weitergeleitet an eine Adresse, die keine Webadresse ist</translation>
    </message>
    <message>
        <source>file cannot be read</source>
        <translation>Datei nicht lesbar</translation>
    </message>
    <message>
        <source>file cannot be read: %1</source>
        <translation>Datei nicht lesbar: %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>transfer failed</source>
        <translation>Übertragung fehlgeschlagen</translation>
    </message>
    <message>
        <source>transfer failed: %1</source>
        <translation>Übertragung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>feed failed (%1): %2</source>
        <translation>Feed fehlgeschlagen (%1): %2</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>First content</source>
        <translation>Erster Inhalt</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>region matched nothing</source>
        <translation>Bereich ohne Treffer</translation>
    </message>
    <message>
        <source>the watcher&apos;s rules cannot be used: %1</source>
        <translation>die Regeln des Wächters sind nicht verwendbar: %1</translation>
    </message>
    <message>
        <source>the page could not be rendered</source>
        <translation>die Seite konnte nicht dargestellt werden</translation>
    </message>
    <message>
        <source>the page could not be rendered: %1</source>
        <translation>die Seite konnte nicht dargestellt werden: %1</translation>
    </message>
</context>
<context>
    <name>VQCommandLine</name>
    <message>
        <source>Vantquill watches web pages and tells you which of them have changed.
Without options it starts the desktop application and adds a watcher for each URL given.</source>
        <translation>Vantquill überwacht Webseiten und zeigt Ihnen, welche sich geändert haben.
Ohne Optionen startet es die Desktop-Anwendung und legt für jede angegebene URL einen Wächter an.</translation>
    </message>
    <message>
        <source>Print the watchers: index, status, last update, title and address, tab-separated.</source>
        <translation>Die Wächter ausgeben: Index, Status, letzte Änderung, Titel und Adresse, durch Tabulatoren getrennt.</translation>
    </message>
    <message>
        <source>Print the reduced text that a check of a new watcher for URL would compare.</source>
        <translation>Den reduzierten Text ausgeben, den die Prüfung eines neuen Wächters für URL vergleichen würde.</translation>
    </message>
    <message>
        <source>Add watchers from the selected text (the primary selection, else the clipboard).</source>
        <translation>Wächter aus dem ausgewählten Text anlegen (aus der primären Auswahl, sonst aus der Zwischenablage).</translation>
    </message>
    <message>
        <source>--reduce takes one URL</source>
        <translation>--reduce erwartet genau eine URL</translation>
    </message>
    <message>
        <source>--mechanism takes 0, 1 or 2</source>
        <translation>--mechanism erwartet 0, 1 oder 2</translation>
    </message>
    <message>
        <source>unexpected argument: %1</source>
        <translation>unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>--add-selection needs a display to read the selection from (DISPLAY is not set)</source>
        <translation>--add-selection braucht eine Anzeige, um die Auswahl zu lesen (DISPLAY ist nicht gesetzt)</translation>
    </message>
    <message>
        <source>--diff takes the index of a watcher (see --list)</source>
        <translation>--diff erwartet den Index eines Wächters (siehe --list)</translation>
    </message>
    <message>
        <source>With --list: add when each watcher was last checked and how that ended (unchanged, changed, first content, or failed and why).</source>
        <translation>Mit --list: dazu, wann jeder Wächter zuletzt geprüft wurde und wie das ausging (unverändert, geändert, erster Inhalt, oder fehlgeschlagen und warum).</translation>
    </message>
    <message>
        <source>Append the pages of FILE (OPML, urlwatch jobs or one address a line) to the list, skipping addresses it already holds.</source>
        <translation>Die Seiten aus DATEI (OPML, urlwatch-Jobs oder eine Adresse je Zeile) an die Liste anhängen; Adressen, die sie schon enthält, werden übersprungen.</translation>
    </message>
    <message>
        <source>--format goes with --import or --export</source>
        <translation>--format gehört zu --import oder --export</translation>
    </message>
    <message>
        <source>--format takes opml, urlwatch or text</source>
        <translation>--format nimmt opml, urlwatch oder text</translation>
    </message>
    <message>
        <source>--long goes with --list</source>
        <translation>--long gehört zu --list</translation>
    </message>
    <message>
        <source>Add a watcher for every line of standard input that holds an http:// or https:// address.</source>
        <translation>Für jede Zeile der Standardeingabe, die eine http://- oder https://-Adresse enthält, einen Wächter anlegen.</translation>
    </message>
    <message>
        <source>--hidden starts the window: give it without a command</source>
        <translation>--hidden startet das Fenster: ohne einen Befehl angeben</translation>
    </message>
    <message>
        <source>Print the latest kept change of watcher INDEX (as --list numbers them) as a word diff: [-deleted-] and {+inserted+} words. With two version numbers N M after it, compare kept version N with M.</source>
        <translation>Die letzte aufbewahrte Änderung des Wächters INDEX (nummeriert wie bei --list) als Wortvergleich ausgeben: [-gelöschte-] und {+eingefügte+} Wörter. Mit zwei Versionsnummern N M danach die aufbewahrte Version N mit M vergleichen.</translation>
    </message>
    <message>
        <source>With --diff: list the kept versions of the watcher (number, time, size in bytes), oldest first.</source>
        <translation>Mit --diff: die aufbewahrten Versionen des Wächters auflisten (Nummer, Zeit, Größe in Bytes), die älteste zuerst.</translation>
    </message>
    <message>
        <source>With --reduce: the page. With --diff: two version numbers N M. Without options: pages to watch.</source>
        <translation>Mit --reduce: die Seite. Mit --diff: zwei Versionsnummern N M. Ohne Optionen: zu beobachtende Seiten.</translation>
    </message>
    <message>
        <source>--versions goes with --diff</source>
        <translation>--versions gehört zu --diff</translation>
    </message>
    <message>
        <source>--versions takes no version numbers</source>
        <translation>--versions nimmt keine Versionsnummern</translation>
    </message>
    <message>
        <source>--diff takes a watcher&apos;s index and then none or two version numbers (see --diff INDEX --versions)</source>
        <translation>--diff nimmt den Index eines Wächters und danach keine oder zwei Versionsnummern (siehe --diff INDEX --versions)</translation>
    </message>
    <message>
        <source>Start the application with its window hidden in the system tray (as it starts at login); without a tray the window shows.</source>
        <translation>Die Anwendung mit im Systemabschnitt der Kontrollleiste verborgenem Fenster starten (wie bei der Anmeldung); ohne Kontrollleiste erscheint das Fenster.</translation>
    </message>
    <message>
        <source>Check the watchers once (not paused ones, nor those whose own period has not passed), print the changed ones (title, tab, address) and save. Failed checks go to standard error (title, tab, address, tab, reason) and make the exit status 3.</source>
        <translation>Die Wächter einmal prüfen (nicht die angehaltenen und nicht die, deren eigener Abstand noch nicht vergangen ist), die geänderten ausgeben (Titel, Tabulator, Adresse) und speichern. Fehlgeschlagene Prüfungen gehen auf die Standardfehlerausgabe (Titel, Tabulator, Adresse, Tabulator, Grund) und ergeben den Exit-Status 3.</translation>
    </message>
    <message>
        <source>With --check: every watcher, also paused ones and those whose own period has not passed.</source>
        <translation>Mit --check: alle Wächter, auch angehaltene und solche, deren eigener Abstand noch nicht vergangen ist.</translation>
    </message>
    <message>
        <source>--all goes with --check</source>
        <translation>--all gehört zu --check</translation>
    </message>
    <message>
        <source>%1 is not a web address to watch (%2); nothing was started</source>
        <translation>%1 ist keine Webadresse zum Beobachten (%2); nichts wurde gestartet</translation>
    </message>
    <message>
        <source>With --reduce: 0 site-aware, 1 filtered, 2 plain (default: the stored preference). With --configure: the same, or default.</source>
        <translation>Mit --reduce: 0 seitenspezifisch, 1 gefiltert, 2 unverändert (Vorgabe: die gespeicherte Einstellung). Mit --configure: dasselbe, oder default.</translation>
    </message>
    <message>
        <source>With --configure: check the watcher only once MINUTES have passed since its last check, or default (every cycle).</source>
        <translation>Mit --configure: den Wächter erst prüfen, wenn seit seiner letzten Prüfung MINUTES Minuten vergangen sind, oder default (bei jedem Durchgang).</translation>
    </message>
    <message>
        <source>With --configure: check the watcher only on request.</source>
        <translation>Mit --configure: den Wächter nur auf Anforderung prüfen.</translation>
    </message>
    <message>
        <source>With --configure: check it again.</source>
        <translation>Mit --configure: ihn wieder prüfen.</translation>
    </message>
    <message>
        <source>With --configure or --reduce: watch only the part of the page that the CSS SELECTOR (or xpath:EXPRESSION) picks; none: the whole page.</source>
        <translation>Mit --configure oder --reduce: nur den Teil der Seite beobachten, den der CSS-SELECTOR (oder xpath:AUSDRUCK) auswählt; none: die ganze Seite.</translation>
    </message>
    <message>
        <source>With --configure or --reduce: remove every match of PATTERN (a text, or /a regular expression/) before comparing; may be given more than once.</source>
        <translation>Mit --configure oder --reduce: jeden Treffer von PATTERN (ein Text oder /ein regulärer Ausdruck/) vor dem Vergleich entfernen; darf mehrfach angegeben werden.</translation>
    </message>
    <message>
        <source>With --configure: drop the ignore patterns (before adding those of --ignore).</source>
        <translation>Mit --configure: die Ignoriermuster verwerfen (bevor die von --ignore hinzukommen).</translation>
    </message>
    <message>
        <source>With --configure: mark the watcher changed only when its text changed and now holds TEXT.</source>
        <translation>Mit --configure: den Wächter nur dann als geändert markieren, wenn sich sein Text geändert hat und nun TEXT enthält.</translation>
    </message>
    <message>
        <source>With --trigger: only when the text no longer holds TEXT.</source>
        <translation>Mit --trigger: nur wenn der Text TEXT nicht mehr enthält.</translation>
    </message>
    <message>
        <source>With --configure: drop the trigger.</source>
        <translation>Mit --configure: den Auslösetext verwerfen.</translation>
    </message>
    <message>
        <source>give exactly one of --check, --list, --reduce, --diff, --add-urls, --add-selection, --import, --export, --configure (see --help)</source>
        <translation>genau eine der Optionen --check, --list, --reduce, --diff, --add-urls, --add-selection, --import, --export oder --configure angeben (siehe --help)</translation>
    </message>
    <message>
        <source>--configure takes the index of a watcher (see --list)</source>
        <translation>--configure erwartet den Index eines Wächters (siehe --list)</translation>
    </message>
    <message>
        <source>give --pause or --resume, not both</source>
        <translation>--pause oder --resume angeben, nicht beides</translation>
    </message>
    <message>
        <source>give --trigger or --no-trigger, not both</source>
        <translation>--trigger oder --no-trigger angeben, nicht beides</translation>
    </message>
    <message>
        <source>--trigger-gone goes with --trigger</source>
        <translation>--trigger-gone gilt nur zusammen mit --trigger</translation>
    </message>
    <message>
        <source>--mechanism takes 0, 1, 2 or default</source>
        <translation>--mechanism erwartet 0, 1, 2 oder default</translation>
    </message>
    <message>
        <source>--every takes 1 to %1 minutes or default</source>
        <translation>--every erwartet 1 bis %1 Minuten oder default</translation>
    </message>
    <message>
        <source>--configure needs a setting to change (see --help)</source>
        <translation>--configure braucht eine zu ändernde Einstellung (siehe --help)</translation>
    </message>
    <message>
        <source>--%1 goes with --configure</source>
        <translation>--%1 gilt nur zusammen mit --configure</translation>
    </message>
    <message>
        <source>--%1 goes with --configure or --reduce</source>
        <translation>--%1 gilt nur zusammen mit --configure oder --reduce</translation>
    </message>
    <message>
        <source>--mechanism goes with --reduce or --configure</source>
        <translation>--mechanism gilt nur zusammen mit --reduce oder --configure</translation>
    </message>
    <message>
        <source>With --check: then send the desktop notification that the window sends when pages changed, and wait for its answer. While the window runs, it checks instead.</source>
        <translation>Mit --check: danach die Desktop-Benachrichtigung senden, die das Fenster bei geänderten Seiten sendet, und auf ihre Antwort warten. Läuft das Fenster, prüft stattdessen es.</translation>
    </message>
    <message>
        <source>--notify goes with --check</source>
        <translation>--notify gehört zu --check</translation>
    </message>
    <message>
        <source>Write the list to FILE (- for standard output) in the --format, or in the format its name ends in (.opml, .yaml, .yml, .txt).</source>
        <translation>Die Liste in DATEI schreiben (- für die Standardausgabe), im Format von --format oder in dem, auf das der Name endet (.opml, .yaml, .yml, .txt).</translation>
    </message>
    <message>
        <source>With --export or --import (taken from the file&apos;s name, or guessed, when not given): opml, urlwatch or text.</source>
        <translation>Mit --export oder --import (ohne Angabe aus dem Dateinamen genommen oder erraten): opml, urlwatch oder text.</translation>
    </message>
    <message>
        <source>%1 is named as a file in %2 format, not %3</source>
        <translation>%1 ist nach dem Namen eine Datei im Format %2, nicht %3</translation>
    </message>
    <message>
        <source>--export needs --format opml, urlwatch or text unless the file name ends in .opml, .yaml, .yml or .txt</source>
        <translation>--export braucht --format opml, urlwatch oder text, außer der Dateiname endet auf .opml, .yaml, .yml oder .txt</translation>
    </message>
    <message>
        <source>Change the own settings of watcher INDEX (as --list numbers them) with --mechanism, --every, --pause, --resume, --region, --ignore, --no-ignore, --trigger, --trigger-gone, --no-trigger, --render and --no-render.</source>
        <translation>Ändert die eigenen Einstellungen des Wächters INDEX (wie --list sie nummeriert) mit --mechanism, --every, --pause, --resume, --region, --ignore, --no-ignore, --trigger, --trigger-gone, --no-trigger, --render und --no-render.</translation>
    </message>
    <message>
        <source>With --configure or --reduce: load the page as a web browser shows it, its scripts run, before reducing it.</source>
        <translation>Mit --configure oder --reduce: die Seite so laden, wie ein Webbrowser sie zeigt, mit ausgeführten Skripten, bevor sie reduziert wird.</translation>
    </message>
    <message>
        <source>With --configure: fetch the page as it comes from the server again.</source>
        <translation>Mit --configure: die Seite wieder so abrufen, wie sie vom Server kommt.</translation>
    </message>
    <message>
        <source>give --render or --no-render, not both</source>
        <translation>geben Sie --render oder --no-render an, nicht beides</translation>
    </message>
</context>
<context>
    <name>VQDesktopOpener</name>
    <message>
        <source>no web browser found (xdg-open is not installed)</source>
        <translation>kein Webbrowser gefunden (xdg-open ist nicht installiert)</translation>
    </message>
    <message>
        <source>xdg-open cannot be run: %1</source>
        <translation>xdg-open kann nicht ausgeführt werden: %1</translation>
    </message>
    <message>
        <source>no web browser found</source>
        <translation>kein Webbrowser gefunden</translation>
    </message>
    <message>
        <source>xdg-open failed (exit status %1)</source>
        <translation>xdg-open ist fehlgeschlagen (Exit-Status %1)</translation>
    </message>
</context>
<context>
    <name>VQHeadlessCommands</name>
    <message>
        <source>the watcher list cannot be read</source>
        <translation>die Wächterliste kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>could not write the list</source>
        <translation>die Liste konnte nicht ausgegeben werden</translation>
    </message>
    <message numerus="yes">
        <source>Added %n watchers</source>
        <translation>
            <numerusform>%n Wächter hinzugefügt</numerusform>
            <numerusform>%n Wächter hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot write the reduced text</source>
        <translation>der reduzierte Text kann nicht ausgegeben werden</translation>
    </message>
    <message>
        <source>(time not known)</source>
        <translation>(Zeitpunkt unbekannt)</translation>
    </message>
    <message>
        <source>there is no watcher %1 (see --list)</source>
        <translation>es gibt keinen Wächter %1 (siehe --list)</translation>
    </message>
    <message>
        <source>no change of watcher %1 is kept yet</source>
        <translation>für Wächter %1 ist noch keine Änderung aufbewahrt</translation>
    </message>
    <message>
        <source>could not write the changes</source>
        <translation>die Änderungen konnten nicht ausgegeben werden</translation>
    </message>
    <message>
        <source>cannot import %1: %2</source>
        <translation>%1 kann nicht importiert werden: %2</translation>
    </message>
    <message>
        <source>cannot fetch the feed %1 that the page links to: %2</source>
        <translation>der Feed %1, auf den die Seite verweist, kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>cannot fetch %1: %2</source>
        <translation>%1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>there is no version %1 of watcher %2 (see --diff %2 --versions)</source>
        <translation>es gibt keine Version %1 des Wächters %2 (siehe --diff %2 --versions)</translation>
    </message>
    <message>
        <source>the watcher list could not be saved: %1</source>
        <translation>die Wächterliste konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Watcher %1 is checked as the preferences say</source>
        <translation>Wächter %1 wird so geprüft, wie die Einstellungen es sagen</translation>
    </message>
    <message>
        <source>Watcher %1: %2</source>
        <translation>Wächter %1: %2</translation>
    </message>
    <message>
        <source>the region matched nothing in %1</source>
        <translation>der Bereich hat in %1 nichts getroffen</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n watcher(s) to %1 as %2</source>
        <translation>
            <numerusform>%n Wächter nach %1 exportiert (%2)</numerusform>
            <numerusform>%n Wächter nach %1 exportiert (%2)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQIgnorePatterns</name>
    <message>
        <source>an ignore pattern is empty</source>
        <translation>ein Ignoriermuster ist leer</translation>
    </message>
    <message>
        <source>an ignore pattern holds a line break</source>
        <translation>ein Ignoriermuster enthält einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>the regular expression of an ignore pattern is empty</source>
        <translation>der reguläre Ausdruck eines Ignoriermusters ist leer</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid regular expression: %2</source>
        <translation>„%1“ ist kein gültiger regulärer Ausdruck: %2</translation>
    </message>
</context>
<context>
    <name>VQListExport</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>VQListFormat</name>
    <message>
        <source>OPML outline</source>
        <translation>OPML-Gliederung</translation>
    </message>
    <message>
        <source>urlwatch job list</source>
        <translation>urlwatch-Jobliste</translation>
    </message>
    <message>
        <source>addresses, one a line</source>
        <translation>Adressen, eine je Zeile</translation>
    </message>
</context>
<context>
    <name>VQListImport</name>
    <message>
        <source>not an OPML file: its outermost element is &lt;%1&gt;, not &lt;opml&gt;</source>
        <translation>keine OPML-Datei: ihr äußerstes Element ist &lt;%1&gt;, nicht &lt;opml&gt;</translation>
    </message>
    <message>
        <source>not an OPML file: %1 (line %2, column %3)</source>
        <translation>keine OPML-Datei: %1 (Zeile %2, Spalte %3)</translation>
    </message>
    <message>
        <source>not an OPML file: it holds no element</source>
        <translation>keine OPML-Datei: sie enthält kein Element</translation>
    </message>
    <message>
        <source>not a urlwatch job list: %1 (line %2)</source>
        <translation>keine urlwatch-Jobliste: %1 (Zeile %2)</translation>
    </message>
    <message>
        <source>not a urlwatch job list: job %1 is not a set of keys</source>
        <translation>keine urlwatch-Jobliste: Job %1 ist keine Zuordnung von Schlüsseln</translation>
    </message>
    <message>
        <source>not a urlwatch job list: job %1 has no url</source>
        <translation>keine urlwatch-Jobliste: Job %1 hat keine url</translation>
    </message>
    <message>
        <source>not a list of addresses: the file holds binary data</source>
        <translation>keine Adressliste: die Datei enthält Binärdaten</translation>
    </message>
    <message>
        <source>not a list of addresses: the file is not UTF-8 text</source>
        <translation>keine Adressliste: die Datei ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the file is larger than %1 bytes</source>
        <translation>die Datei ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>unknown list format</source>
        <translation>unbekanntes Listenformat</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 ist keine Datei</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message numerus="yes">
        <source>Added %n watcher(s)</source>
        <translation>
            <numerusform>%n Wächter hinzugefügt</numerusform>
            <numerusform>%n Wächter hinzugefügt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n already in the list</source>
        <translation>
            <numerusform>, %n schon in der Liste übersprungen</numerusform>
            <numerusform>, %n schon in der Liste übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n urlwatch job(s) of other kinds (commands, browser jobs)</source>
        <translation>
            <numerusform>, %n urlwatch-Job anderer Art übersprungen (Befehle, Browser-Jobs)</numerusform>
            <numerusform>, %n urlwatch-Jobs anderer Art übersprungen (Befehle, Browser-Jobs)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n entr(y/ies) whose address is not an http or https address</source>
        <translation>
            <numerusform>, %n Eintrag übersprungen, dessen Adresse keine http- oder https-Adresse ist</numerusform>
            <numerusform>, %n Einträge übersprungen, deren Adresse keine http- oder https-Adresse ist</numerusform>
        </translation>
    </message>
    <message>
        <source>the file declares entities or attributes of its own, which outline files do not use</source>
        <translation>die Datei deklariert eigene Entitäten oder Attribute, die Gliederungsdateien nicht verwenden</translation>
    </message>
    <message>
        <source>an element has more than %1 attributes</source>
        <translation>ein Element hat mehr als %1 Attribute</translation>
    </message>
    <message>
        <source>elements are nested deeper than %1</source>
        <translation>Elemente sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>not an OPML file: %1</source>
        <translation>keine OPML-Datei: %1</translation>
    </message>
    <message numerus="yes">
        <source>, left out %n urlwatch filter(s) that have no counterpart here: %1</source>
        <translation>
            <numerusform>, %n urlwatch-Filter ohne Entsprechung hier ausgelassen: %1</numerusform>
            <numerusform>, %n urlwatch-Filter ohne Entsprechung hier ausgelassen: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQLoginCommands</name>
    <message>
        <source>Log &amp;In to Site…</source>
        <translation>Bei Website anmel&amp;den …</translation>
    </message>
    <message>
        <source>Open the selected watcher&apos;s page in a browser window of Vantquill&apos;s own, to log in to its site for the checks</source>
        <translation>Die Seite des ausgewählten Wächters in einem eigenen Browserfenster von Vantquill öffnen, um sich für die Prüfungen bei ihrer Website anzumelden</translation>
    </message>
    <message>
        <source>&amp;Forget Logins</source>
        <translation>Anmeldungen &amp;vergessen</translation>
    </message>
    <message>
        <source>Drop every log-in that Vantquill keeps for checking pages</source>
        <translation>Alle Anmeldungen verwerfen, die Vantquill für das Prüfen von Seiten aufbewahrt</translation>
    </message>
    <message>
        <source>Log In to Site</source>
        <translation>Bei Website anmelden</translation>
    </message>
    <message>
        <source>The browser window cannot open: %1</source>
        <translation>Das Browserfenster kann nicht geöffnet werden: %1</translation>
    </message>
</context>
<context>
    <name>VQLoginWindow</name>
    <message>
        <source>Log In to Site</source>
        <translation>Bei Website anmelden</translation>
    </message>
    <message>
        <source>Log in to the site here. Vantquill keeps the log-in in a browser profile of its own and uses it when it checks the site&apos;s pages.</source>
        <translation>Melden Sie sich hier bei der Website an. Vantquill bewahrt die Anmeldung in einem eigenen Browserprofil auf und verwendet sie, wenn es die Seiten der Website prüft.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>Log In to Site: %1</source>
        <translation>Bei Website anmelden: %1</translation>
    </message>
</context>
<context>
    <name>VQPageFetch</name>
    <message>
        <source>no web engine runs in this program</source>
        <translation>in diesem Programm läuft keine Web-Engine</translation>
    </message>
</context>
<context>
    <name>VQPageRegion</name>
    <message>
        <source>the selector ends too early</source>
        <translation>der Selektor endet zu früh</translation>
    </message>
    <message>
        <source>unexpected &quot;%1&quot; at position %2 of the selector</source>
        <translation>unerwartetes „%1“ an Stelle %2 des Selektors</translation>
    </message>
    <message>
        <source>a quoted value of the selector is not closed</source>
        <translation>ein Wert in Anführungszeichen ist im Selektor nicht geschlossen</translation>
    </message>
    <message>
        <source>pseudo-classes (&quot;%1&quot;) are not supported; use an XPath region (xpath:…) instead</source>
        <translation>Pseudoklassen („%1“) werden nicht unterstützt; verwenden Sie stattdessen einen XPath-Bereich (xpath:…)</translation>
    </message>
    <message>
        <source>the sibling combinator &quot;%1&quot; is not supported; use an XPath region (xpath:…) instead</source>
        <translation>der Geschwister-Kombinator „%1“ wird nicht unterstützt; verwenden Sie stattdessen einen XPath-Bereich (xpath:…)</translation>
    </message>
    <message>
        <source>the XPath expression is empty</source>
        <translation>der XPath-Ausdruck ist leer</translation>
    </message>
    <message>
        <source>the selector is empty</source>
        <translation>der Selektor ist leer</translation>
    </message>
    <message>
        <source>not a valid XPath expression: %1</source>
        <translation>kein gültiger XPath-Ausdruck: %1</translation>
    </message>
    <message>
        <source>the XPath expression cannot be evaluated: %1</source>
        <translation>der XPath-Ausdruck kann nicht ausgewertet werden: %1</translation>
    </message>
</context>
<context>
    <name>VQPageRenderer</name>
    <message>
        <source>the program is ending</source>
        <translation>das Programm wird beendet</translation>
    </message>
    <message>
        <source>the web engine did not answer</source>
        <translation>die Web-Engine hat nicht geantwortet</translation>
    </message>
</context>
<context>
    <name>VQRenderedPage</name>
    <message>
        <source>the page was still loading after %1 s</source>
        <translation>die Seite lud nach %1 s noch immer</translation>
    </message>
    <message>
        <source>the web engine&apos;s page process ended (%1)</source>
        <translation>der Seitenprozess der Web-Engine wurde beendet (%1)</translation>
    </message>
    <message>
        <source>the load was stopped</source>
        <translation>das Laden wurde abgebrochen</translation>
    </message>
</context>
<context>
    <name>VQShellCommands</name>
    <message>
        <source>the running application did not take the addresses: %1</source>
        <translation>die laufende Anwendung hat die Adressen nicht angenommen: %1</translation>
    </message>
    <message>
        <source>no display to read the selection from</source>
        <translation>keine Anzeige, aus der die Auswahl gelesen werden kann</translation>
    </message>
    <message>
        <source>nothing is selected and the clipboard holds no text</source>
        <translation>nichts ist ausgewählt und die Zwischenablage enthält keinen Text</translation>
    </message>
    <message>
        <source>Vantquill is already running but does not answer: %1</source>
        <translation>Vantquill läuft bereits, antwortet aber nicht: %1</translation>
    </message>
    <message>
        <source>Vantquill is already running; its window is shown.</source>
        <translation>Vantquill läuft bereits; sein Fenster wird angezeigt.</translation>
    </message>
    <message>
        <source>the main window cannot be loaded</source>
        <translation>das Hauptfenster kann nicht geladen werden</translation>
    </message>
    <message>
        <source>the running application did not finish the check: %1</source>
        <translation>die laufende Anwendung hat die Prüfung nicht beendet: %1</translation>
    </message>
    <message>
        <source>Vantquill is running: import with File &gt; Import… in its window, or quit it and import again</source>
        <translation>Vantquill läuft: importieren Sie über Datei &gt; Importieren… in seinem Fenster, oder beenden Sie es und importieren Sie erneut</translation>
    </message>
    <message>
        <source>the watcher list could not be saved: %1</source>
        <translation>die Wächterliste konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>the running application did not take the change: %1</source>
        <translation>die laufende Anwendung hat die Änderung nicht angenommen: %1</translation>
    </message>
    <message>
        <source>standard input cannot be read</source>
        <translation>die Standardeingabe kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the running application did not take the check: %1</source>
        <translation>die laufende Anwendung hat die Prüfung nicht übernommen: %1</translation>
    </message>
</context>
<context>
    <name>VQShowChangesWindow</name>
    <message>
        <source>unknown time</source>
        <translation>unbekannte Zeit</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Änderungen zeigen</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>Änderung:</translation>
    </message>
    <message>
        <source>Changes of %1</source>
        <translation>Änderungen von %1</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>No change of this page is kept yet. Changes found from now on are shown here.</source>
        <translation>Von dieser Seite ist noch keine Änderung gespeichert. Ab jetzt gefundene Änderungen werden hier gezeigt.</translation>
    </message>
    <message>
        <source>Older text: %1    Newer text: %2</source>
        <translation>Älterer Text: %1    Neuerer Text: %2</translation>
    </message>
    <message>
        <source>Compare version:</source>
        <translation>Version vergleichen:</translation>
    </message>
    <message>
        <source>with:</source>
        <translation>mit:</translation>
    </message>
    <message>
        <source>Page text as it reads</source>
        <translation>Seitentext, wie er sich liest</translation>
    </message>
    <message>
        <source>Compared text</source>
        <translation>Verglichener Text</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Zeigen:</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&amp;Ignore Changes Like This…</source>
        <translation>Solche Änderungen &amp;ignorieren …</translation>
    </message>
    <message>
        <source>Select words in the change, then have changes like them ignored from now on</source>
        <translation>Wörter in der Änderung auswählen und solche Änderungen ab jetzt ignorieren lassen</translation>
    </message>
    <message>
        <source>Ignore Changes Like This</source>
        <translation>Solche Änderungen ignorieren</translation>
    </message>
    <message>
        <source>Changes that this text or /regular expression/ matches will no longer count for this watcher:</source>
        <translation>Änderungen, die dieser Text oder /reguläre Ausdruck/ trifft, zählen für diesen Wächter nicht mehr:</translation>
    </message>
</context>
<context>
    <name>VQToolbar</name>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Customize Toolbar…</source>
        <translation>Werkzeugleiste einrichten …</translation>
    </message>
    <message>
        <source>More Toolbar Items</source>
        <translation>Weitere Symbolleistenelemente</translation>
    </message>
</context>
<context>
    <name>VQToolbarCustomizeDialog</name>
    <message>
        <source>Customize Toolbar</source>
        <translation>Werkzeugleiste einrichten</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Use Default Set</source>
        <translation>Standardauswahl verwenden</translation>
    </message>
    <message>
        <source>Drag items into the toolbar:</source>
        <translation>Elemente in die Werkzeugleiste ziehen:</translation>
    </message>
    <message>
        <source>Toolbar, in order (drag to rearrange):</source>
        <translation>Werkzeugleiste, der Reihe nach (zum Umordnen ziehen):</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>Flexible Space</source>
        <translation>Flexibler Abstand</translation>
    </message>
    <message>
        <source>Available items</source>
        <translation>Verfügbare Elemente</translation>
    </message>
    <message>
        <source>Toolbar items</source>
        <translation>Elemente der Symbolleiste</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
</context>
<context>
    <name>VQWatcherOptionsPanel</name>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>As in the preferences</source>
        <translation>Wie in den Einstellungen</translation>
    </message>
    <message>
        <source>Site-aware</source>
        <translation>Seitenspezifisch</translation>
    </message>
    <message>
        <source>Filtered</source>
        <translation>Gefiltert</translation>
    </message>
    <message>
        <source>Plain</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Checking &amp;mode:</source>
        <translation>Prüf&amp;modus:</translation>
    </message>
    <message>
        <source>Every cycle</source>
        <translation>Bei jedem Durchgang</translation>
    </message>
    <message>
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message>
        <source>Check &amp;every:</source>
        <translation>Prüfen &amp;alle:</translation>
    </message>
    <message>
        <source>&amp;Paused: check only when asked</source>
        <translation>&amp;Angehalten: nur auf Anforderung prüfen</translation>
    </message>
    <message>
        <source>CSS selector, or xpath:expression; empty: the whole page</source>
        <translation>CSS-Selektor oder xpath:Ausdruck; leer: die ganze Seite</translation>
    </message>
    <message>
        <source>&amp;Region:</source>
        <translation>&amp;Bereich:</translation>
    </message>
    <message>
        <source>One text or /regular expression/ a line</source>
        <translation>Ein Text oder /regulärer Ausdruck/ je Zeile</translation>
    </message>
    <message>
        <source>&amp;Ignore:</source>
        <translation>&amp;Ignorieren:</translation>
    </message>
    <message>
        <source>Mark changed only when the text holds this</source>
        <translation>Nur als geändert markieren, wenn der Text dies enthält</translation>
    </message>
    <message>
        <source>Once it is &amp;gone</source>
        <translation>Wenn es &amp;verschwunden ist</translation>
    </message>
    <message>
        <source>&amp;Trigger text:</source>
        <translation>Aus&amp;lösetext:</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Fetching %1 …</source>
        <translation>%1 wird abgerufen …</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Render the page as a &amp;browser shows it (its scripts run)</source>
        <translation>Seite so dar&amp;stellen, wie ein Browser sie zeigt (ihre Skripte laufen)</translation>
    </message>
    <message>
        <source>For pages that their scripts build: the page is loaded off-screen in Vantquill&apos;s own browser profile before it is checked.</source>
        <translation>Für Seiten, die ihre Skripte aufbauen: die Seite wird vor der Prüfung unsichtbar in Vantquills eigenem Browserprofil geladen.</translation>
    </message>
</context>
<context>
    <name>VQWatcherSettings</name>
    <message>
        <source>the checking mechanism is 0, 1 or 2</source>
        <translation>die Prüfmethode ist 0, 1 oder 2</translation>
    </message>
    <message>
        <source>the period is 1 to %1 minutes</source>
        <translation>der Abstand beträgt 1 bis %1 Minuten</translation>
    </message>
    <message>
        <source>the region is longer than %1 characters</source>
        <translation>der Bereich ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>region %1: %2</source>
        <translation>Bereich %1: %2</translation>
    </message>
    <message>
        <source>more than %1 ignore patterns</source>
        <translation>mehr als %1 Ignoriermuster</translation>
    </message>
    <message>
        <source>an ignore pattern is longer than %1 characters</source>
        <translation>ein Ignoriermuster ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>the trigger text is longer than %1 characters</source>
        <translation>der Auslösetext ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>the trigger text holds a line break</source>
        <translation>der Auslösetext enthält einen Zeilenumbruch</translation>
    </message>
</context>
<context>
    <name>VQWatcherSettingsChange</name>
    <message>
        <source>the change of the settings is too long</source>
        <translation>die Änderung der Einstellungen ist zu lang</translation>
    </message>
    <message>
        <source>the change of the settings cannot be read</source>
        <translation>die Änderung der Einstellungen kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;</source>
        <translation>unbekannte Einstellung „%1“</translation>
    </message>
</context>
<context>
    <name>VQWatcherTableModel</name>
    <message>
        <source>#</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Last Update</source>
        <translation>Zuletzt geändert</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Noch nicht geprüft</translation>
    </message>
    <message>
        <source>Last checked %1: %2</source>
        <translation>Zuletzt geprüft %1: %2</translation>
    </message>
    <message>
        <source>%1, updated</source>
        <translation>%1, aktualisiert</translation>
    </message>
    <message>
        <source>%1, last check failed</source>
        <translation>%1, letzte Prüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Aktualisiert</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>Paused: not checked until resumed</source>
        <translation>Angehalten: wird erst nach dem Fortsetzen wieder geprüft</translation>
    </message>
    <message>
        <source>%1, new</source>
        <translation>%1, neu</translation>
    </message>
    <message>
        <source>New: first check at an unknown time</source>
        <translation>Neu: Zeit der ersten Prüfung unbekannt</translation>
    </message>
    <message>
        <source>New: first check on %1</source>
        <translation>Neu: zum ersten Mal geprüft am %1</translation>
    </message>
    <message>
        <source>%1, paused</source>
        <translation>%1, angehalten</translation>
    </message>
</context>
<context>
    <name>VQWatchersWorker</name>
    <message>
        <source>more than %1 addresses at once; nothing was added</source>
        <translation>mehr als %1 Adressen auf einmal; nichts wurde hinzugefügt</translation>
    </message>
    <message>
        <source>the list would hold more than %1 watchers; nothing was added</source>
        <translation>die Liste hätte mehr als %1 Wächter; nichts wurde hinzugefügt</translation>
    </message>
    <message>
        <source>more than %1 characters of text at once; nothing was added</source>
        <translation>mehr als %1 Zeichen Text auf einmal; nichts wurde hinzugefügt</translation>
    </message>
</context>
</TS>
