<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>EditWatcher</name>
    <message>
        <source>Edit Watcher</source>
        <translation>Modifier la page surveillée</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Adresse&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titre&#xa0;:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Clear Highlights</source>
        <translation>Effacer les marques</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Watcher</source>
        <translation>&amp;Page</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;New Watcher</source>
        <translation>&amp;Nouvelle page surveillée</translation>
    </message>
    <message>
        <source>Add a new watcher at the end of the list</source>
        <translation>Ajouter une nouvelle page surveillée à la fin de la liste</translation>
    </message>
    <message>
        <source>&amp;Edit Watcher…</source>
        <translation>&amp;Modifier la page surveillée…</translation>
    </message>
    <message>
        <source>Edit the selected watcher</source>
        <translation>Modifier la page surveillée sélectionnée</translation>
    </message>
    <message>
        <source>&amp;Delete Watcher</source>
        <translation>&amp;Supprimer la page surveillée</translation>
    </message>
    <message>
        <source>Delete the selected watcher</source>
        <translation>Supprimer la page surveillée sélectionnée</translation>
    </message>
    <message>
        <source>&amp;Open Page</source>
        <translation>&amp;Ouvrir la page</translation>
    </message>
    <message>
        <source>Open the selected watcher&apos;s page in your web browser</source>
        <translation>Ouvrir la page sélectionnée dans votre navigateur web</translation>
    </message>
    <message>
        <source>Open &amp;Updated Pages</source>
        <translation>Ouvrir les pages mises à &amp;jour</translation>
    </message>
    <message>
        <source>Open every updated page in your web browser</source>
        <translation>Ouvrir toutes les pages mises à jour dans votre navigateur web</translation>
    </message>
    <message>
        <source>C&amp;lear Highlights</source>
        <translation>&amp;Effacer les marques</translation>
    </message>
    <message>
        <source>Mark every watcher as seen</source>
        <translation>Marquer toutes les pages surveillées comme vues</translation>
    </message>
    <message>
        <source>&amp;Check Now</source>
        <translation>&amp;Vérifier maintenant</translation>
    </message>
    <message>
        <source>Check every watcher now</source>
        <translation>Vérifier maintenant toutes les pages surveillées</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Préférences…</translation>
    </message>
    <message>
        <source>Show the preferences</source>
        <translation>Afficher les préférences</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>&amp;Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Close the window and quit</source>
        <translation>Fermer la fenêtre et quitter</translation>
    </message>
    <message>
        <source>&amp;Quit Vantquill</source>
        <translation>&amp;Quitter Vantquill</translation>
    </message>
    <message>
        <source>Quit Vantquill</source>
        <translation>Quitter Vantquill</translation>
    </message>
    <message>
        <source>Vantquill &amp;Web Site</source>
        <translation>Site &amp;web de Vantquill</translation>
    </message>
    <message>
        <source>Visit the Vantquill web site</source>
        <translation>Visiter le site web de Vantquill</translation>
    </message>
    <message>
        <source>Show C&amp;hanges</source>
        <translation>Afficher les &amp;modifications</translation>
    </message>
    <message>
        <source>Show what changed on the selected watcher&apos;s page</source>
        <translation>Afficher ce qui a changé sur la page surveillée sélectionnée</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Monter d’&amp;un rang</translation>
    </message>
    <message>
        <source>Move the selected watcher up by one row</source>
        <translation>Monter d’une ligne la page surveillée sélectionnée</translation>
    </message>
    <message>
        <source>Alt+Up</source>
        <translation>Alt+Up</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>Descendre d’un ran&amp;g</translation>
    </message>
    <message>
        <source>Move the selected watcher down by one row</source>
        <translation>Descendre d’une ligne la page surveillée sélectionnée</translation>
    </message>
    <message>
        <source>Alt+Down</source>
        <translation>Alt+Down</translation>
    </message>
    <message>
        <source>Check &amp;Selected</source>
        <translation>Vérifier la &amp;sélection</translation>
    </message>
    <message>
        <source>Check the selected watchers now</source>
        <translation>Vérifier maintenant les pages surveillées sélectionnées</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Ctrl+Shift+R</translation>
    </message>
    <message>
        <source>S&amp;top Checking</source>
        <translation>&amp;Arrêter la vérification</translation>
    </message>
    <message>
        <source>Stop the running check; what it found so far is kept</source>
        <translation>Arrêter la vérification en cours&#xa0;; ce qu’elle a déjà trouvé est conservé</translation>
    </message>
    <message>
        <source>Ctrl+.</source>
        <translation>Ctrl+.</translation>
    </message>
    <message>
        <source>&amp;About Vantquill</source>
        <translation>À &amp;propos de Vantquill</translation>
    </message>
    <message>
        <source>Show the version and the licence of Vantquill</source>
        <translation>Afficher la version et la licence de Vantquill</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>À propos de &amp;Qt</translation>
    </message>
    <message>
        <source>Show the version of Qt</source>
        <translation>Afficher la version de Qt</translation>
    </message>
    <message>
        <source>&amp;Import…</source>
        <translation>&amp;Importer…</translation>
    </message>
    <message>
        <source>Add the pages of another program&apos;s list: OPML, urlwatch jobs or addresses</source>
        <translation>Ajouter les pages de la liste d’un autre programme&#xa0;: OPML, tâches urlwatch ou adresses</translation>
    </message>
    <message>
        <source>E&amp;xport…</source>
        <translation>E&amp;xporter…</translation>
    </message>
    <message>
        <source>Save the list for another program: OPML, urlwatch jobs or addresses</source>
        <translation>Enregistrer la liste pour un autre programme&#xa0;: OPML, tâches urlwatch ou adresses</translation>
    </message>
    <message>
        <source>Watchers</source>
        <translation>Pages surveillées</translation>
    </message>
    <message>
        <source>The watched pages. Enter opens or edits the selected one, as the preferences say.</source>
        <translation>Les pages surveillées. Entrée ouvre ou modifie celle qui est sélectionnée, selon les préférences.</translation>
    </message>
    <message>
        <source>Check progress</source>
        <translation>Progression de la vérification</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Vantquill Preferences</source>
        <translation>Préférences de Vantquill</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Site-aware: use news feeds and site rules, ignore numbers, scripts and ads</source>
        <translation>Adapté au site&#xa0;: utiliser les flux d’actualités et les règles des sites, ignorer les nombres, les scripts et les publicités</translation>
    </message>
    <message>
        <source>Filtered: ignore scripts, images and ads</source>
        <translation>Filtré&#xa0;: ignorer les scripts, les images et les publicités</translation>
    </message>
    <message>
        <source>Plain: compare the page as it is fetched</source>
        <translation>Brut&#xa0;: comparer la page telle qu’elle est récupérée</translation>
    </message>
    <message>
        <source>Check for changes:</source>
        <translation>Rechercher les modifications&#xa0;:</translation>
    </message>
    <message>
        <source>Every 5 minutes</source>
        <translation>Toutes les 5 minutes</translation>
    </message>
    <message>
        <source>Every 15 minutes</source>
        <translation>Toutes les 15 minutes</translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation>Toutes les 30 minutes</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Toutes les heures</translation>
    </message>
    <message>
        <source>Every 2 hours</source>
        <translation>Toutes les 2 heures</translation>
    </message>
    <message>
        <source>Every 4 hours</source>
        <translation>Toutes les 4 heures</translation>
    </message>
    <message>
        <source>Every 12 hours</source>
        <translation>Toutes les 12 heures</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Tous les jours</translation>
    </message>
    <message>
        <source>Double-click on a watcher</source>
        <translation>Double-clic sur une page surveillée</translation>
    </message>
    <message>
        <source>Opens the page in the web browser</source>
        <translation>Ouvre la page dans le navigateur web</translation>
    </message>
    <message>
        <source>Edits the watcher</source>
        <translation>Modifie la page surveillée</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Notification</translation>
    </message>
    <message>
        <source>When a page changes:</source>
        <translation>Quand une page change&#xa0;:</translation>
    </message>
    <message>
        <source>Do not ask for attention</source>
        <translation>Ne pas attirer l’attention</translation>
    </message>
    <message>
        <source>Ask for attention once</source>
        <translation>Attirer l’attention une fois</translation>
    </message>
    <message>
        <source>Ask for attention until I switch to Vantquill</source>
        <translation>Attirer l’attention jusqu’à ce que je passe à Vantquill</translation>
    </message>
    <message>
        <source>Application icon:</source>
        <translation>Icône de l’application&#xa0;:</translation>
    </message>
    <message>
        <source>Do not show a count</source>
        <translation>Ne pas afficher de compteur</translation>
    </message>
    <message>
        <source>Show the count of updated pages</source>
        <translation>Afficher le nombre de pages mises à jour</translation>
    </message>
    <message>
        <source>Show a desktop notification when a check finds changes</source>
        <translation>Afficher une notification sur le bureau quand une vérification trouve des modifications</translation>
    </message>
    <message>
        <source>In the Background</source>
        <translation>En arrière-plan</translation>
    </message>
    <message>
        <source>Keep checking in the system tray when the window is closed</source>
        <translation>Continuer à vérifier dans la zone de notification quand la fenêtre est fermée</translation>
    </message>
    <message>
        <source>Start Vantquill in the system tray when I log in</source>
        <translation>Démarrer Vantquill dans la zone de notification à l’ouverture de session</translation>
    </message>
    <message>
        <source>Check up to</source>
        <translation>Vérifier jusqu’à</translation>
    </message>
    <message>
        <source>Pages checked at once</source>
        <translation>Pages vérifiées à la fois</translation>
    </message>
    <message>
        <source>pages at once</source>
        <translation>pages à la fois</translation>
    </message>
</context>
<context>
    <name>VQAddressLines</name>
    <message>
        <source>no http or https address</source>
        <translation>aucune adresse http ou https</translation>
    </message>
    <message>
        <source>its http or https address is not a valid web address</source>
        <translation>son adresse http ou https n’est pas une adresse web valide</translation>
    </message>
    <message>
        <source>longer than %1 characters</source>
        <translation>plus longue que %1 caractères</translation>
    </message>
    <message numerus="yes">
        <source>%n lines not added: %1</source>
        <translation>
            <numerusform>%n ligne non ajoutée&#xa0;: %1</numerusform>
            <numerusform>%n lignes non ajoutées&#xa0;: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQAppController</name>
    <message>
        <source>Idle</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Checking %1</source>
        <translation>Vérification de %1</translation>
    </message>
    <message>
        <source>Idle. Next check in about one minute</source>
        <translation>En attente. Prochaine vérification dans environ une minute</translation>
    </message>
    <message numerus="yes">
        <source>Idle. Next check in about %n minutes</source>
        <translation>
            <numerusform>En attente. Prochaine vérification dans environ %n minute</numerusform>
            <numerusform>En attente. Prochaine vérification dans environ %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Idle. Next check in about %n hours</source>
        <translation>
            <numerusform>En attente. Prochaine vérification dans environ %n heure</numerusform>
            <numerusform>En attente. Prochaine vérification dans environ %n heures</numerusform>
        </translation>
    </message>
    <message>
        <source>New Watcher</source>
        <translation>Nouvelle page</translation>
    </message>
    <message>
        <source>Create a new watcher</source>
        <translation>Créer une nouvelle page surveillée</translation>
    </message>
    <message>
        <source>Delete Watcher</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete the selected watcher</source>
        <translation>Supprimer la page surveillée sélectionnée</translation>
    </message>
    <message>
        <source>Edit Watcher</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Edit the selected watcher</source>
        <translation>Modifier la page surveillée sélectionnée</translation>
    </message>
    <message>
        <source>Launch URL</source>
        <translation>Ouvrir la page</translation>
    </message>
    <message>
        <source>Open a new web browser window for the selected page</source>
        <translation>Ouvrir la page sélectionnée dans une nouvelle fenêtre du navigateur</translation>
    </message>
    <message>
        <source>Open Updated Pages</source>
        <translation>Pages mises à jour</translation>
    </message>
    <message>
        <source>Open a new web browser window for updated pages</source>
        <translation>Ouvrir les pages mises à jour dans de nouvelles fenêtres du navigateur</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Check now for updated web pages</source>
        <translation>Rechercher maintenant les pages web mises à jour</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Afficher les modifications</translation>
    </message>
    <message>
        <source>Show what changed on the selected page</source>
        <translation>Afficher ce qui a changé sur la page sélectionnée</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Add Watchers</source>
        <translation>Ajout de pages surveillées</translation>
    </message>
    <message>
        <source>Open %1 pages?</source>
        <translation>Ouvrir %1 pages&#xa0;?</translation>
    </message>
    <message>
        <source>Each updated page opens in your web browser, one after another, in list order.</source>
        <translation>Chaque page mise à jour s’ouvre dans votre navigateur web, l’une après l’autre, dans l’ordre de la liste.</translation>
    </message>
    <message>
        <source>Open %1 Pages</source>
        <translation>Ouvrir %1 pages</translation>
    </message>
    <message>
        <source>About Vantquill</source>
        <translation>À propos de Vantquill</translation>
    </message>
    <message>
        <source>Vantquill %1</source>
        <translation>Vantquill %1</translation>
    </message>
    <message>
        <source>Watches web pages and tells you which of them have changed.</source>
        <translation>Surveille des pages web et vous signale celles qui ont changé.</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>Licence&#xa0;: %1</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>À propos de Qt</translation>
    </message>
    <message>
        <source>Move Watcher</source>
        <translation>Déplacement de la page surveillée</translation>
    </message>
    <message>
        <source>Add Dropped Watchers</source>
        <translation>Ajout des pages déposées</translation>
    </message>
    <message>
        <source>Delete Watchers</source>
        <translation>Suppression des pages surveillées</translation>
    </message>
    <message numerus="yes">
        <source>%1. %n check(s) failed in the last cycle.</source>
        <translation>
            <numerusform>%1. %n vérification a échoué lors du dernier passage.</numerusform>
            <numerusform>%1. %n vérifications ont échoué lors du dernier passage.</numerusform>
        </translation>
    </message>
    <message>
        <source>Lists of pages (*.opml *.xml *.yaml *.yml *.txt)</source>
        <translation>Listes de pages (*.opml *.xml *.yaml *.yml *.txt)</translation>
    </message>
    <message>
        <source>OPML outlines (*.opml *.xml)</source>
        <translation>Plans OPML (*.opml *.xml)</translation>
    </message>
    <message>
        <source>urlwatch job lists (*.yaml *.yml)</source>
        <translation>Listes de tâches urlwatch (*.yaml *.yml)</translation>
    </message>
    <message>
        <source>Addresses, one a line (*.txt)</source>
        <translation>Adresses, une par ligne (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>There is no watcher list.</source>
        <translation>Il n’y a pas de liste de pages surveillées.</translation>
    </message>
    <message>
        <source>Import Watchers</source>
        <translation>Importer des pages surveillées</translation>
    </message>
    <message>
        <source>The list was imported.</source>
        <translation>La liste a été importée.</translation>
    </message>
    <message>
        <source>%1 cannot be imported.</source>
        <translation>Impossible d’importer %1.</translation>
    </message>
    <message>
        <source>Export Watchers</source>
        <translation>Exporter les pages surveillées</translation>
    </message>
    <message>
        <source>The list was exported.</source>
        <translation>La liste a été exportée.</translation>
    </message>
    <message>
        <source>The list cannot be exported.</source>
        <translation>Impossible d’exporter la liste.</translation>
    </message>
    <message>
        <source>GNU General Public License, version 3 or later (GPL-3.0-or-later)</source>
        <translation>Licence publique générale GNU, version 3 ou ultérieure (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>KXFramework %1, under the GNU Lesser General Public License, version 2.1 or later (LGPL-2.1-or-later)</source>
        <translation>KXFramework %1, sous licence publique générale limitée GNU, version 2.1 ou ultérieure (LGPL-2.1-or-later)</translation>
    </message>
    <message>
        <source>Show Vantquill</source>
        <translation>Afficher Vantquill</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n pages updated</source>
        <translation>
            <numerusform>%1&#x202f;: %n page mise à jour</numerusform>
            <numerusform>%1&#x202f;: %n pages mises à jour</numerusform>
        </translation>
    </message>
    <message>
        <source>Your watchers could not be saved in the list (%1). They were written to %2.</source>
        <translation>Vos pages surveillées n’ont pas pu être enregistrées dans la liste (%1). Elles ont été écrites dans %2.</translation>
    </message>
    <message>
        <source>Watchers saved beside the list</source>
        <translation>Pages surveillées enregistrées à côté de la liste</translation>
    </message>
    <message>
        <source>not a web address</source>
        <translation>pas une adresse web</translation>
    </message>
    <message>
        <source>no web browser found</source>
        <translation>aucun navigateur web trouvé</translation>
    </message>
    <message>
        <source>%1 did not open: %2</source>
        <translation>%1 ne s’est pas ouverte&#x202f;: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n pages did not open: %1</source>
        <translation>
            <numerusform>%n page ne s’est pas ouverte&#x202f;: %1</numerusform>
            <numerusform>%n pages ne se sont pas ouvertes&#x202f;: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The import was cancelled; nothing was added.</source>
        <translation>L’importation a été annulée&#xa0;; rien n’a été ajouté.</translation>
    </message>
    <message>
        <source>Another import is still running.</source>
        <translation>Une autre importation est encore en cours.</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>Lecture de %1…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>la fenêtre se ferme</translation>
    </message>
    <message>
        <source>there is no watcher %1 (see --list)</source>
        <translation>il n’y a pas de page surveillée %1 (voir --list)</translation>
    </message>
    <message>
        <source>Filter by title or address</source>
        <translation>Filtrer par titre ou adresse</translation>
    </message>
    <message>
        <source>Clear Filter</source>
        <translation>Effacer le filtre</translation>
    </message>
    <message>
        <source>&amp;Filter Rows</source>
        <translation>&amp;Filtrer les lignes</translation>
    </message>
    <message>
        <source>Show only the watchers whose title or address holds a text</source>
        <translation>N’afficher que les pages surveillées dont le titre ou l’adresse contient un texte</translation>
    </message>
    <message>
        <source>&amp;Select Failed Checks</source>
        <translation>&amp;Sélectionner les vérifications échouées</translation>
    </message>
    <message>
        <source>Select the watchers whose last check failed</source>
        <translation>Sélectionner les pages surveillées dont la dernière vérification a échoué</translation>
    </message>
    <message>
        <source>No check failed</source>
        <translation>Aucune vérification n’a échoué</translation>
    </message>
    <message>
        <source>The watcher list could not be read; it was moved to %1</source>
        <translation>La liste des pages surveillées n’a pas pu être lue ; elle a été déplacée vers %1</translation>
    </message>
    <message>
        <source>%1 could not be read (%2). It was moved to %3 as it was, and the list started afresh.</source>
        <translation>%1 n’a pas pu être lu (%2). Le fichier a été déplacé tel quel vers %3, et la liste repart de zéro.</translation>
    </message>
    <message>
        <source>The watcher list could not be read; it is left as it is</source>
        <translation>La liste des pages surveillées n’a pas pu être lue ; elle est laissée telle quelle</translation>
    </message>
    <message>
        <source>%1 could not be read (%2), nor moved aside. It is left as it is and will not be overwritten: changes to the list are not saved.</source>
        <translation>%1 n’a pu être ni lu (%2) ni mis de côté. Le fichier est laissé tel quel et ne sera pas écrasé : les modifications de la liste ne sont pas enregistrées.</translation>
    </message>
    <message>
        <source>Watcher List Unreadable</source>
        <translation>Liste des pages surveillées illisible</translation>
    </message>
    <message>
        <source>The watcher list could not be read.</source>
        <translation>La liste des pages surveillées n’a pas pu être lue.</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n watcher(s) to %1 as %2.</source>
        <translation>
            <numerusform>%n page surveillée exportée vers %1 (%2).</numerusform>
            <numerusform>%n pages surveillées exportées vers %1 (%2).</numerusform>
        </translation>
    </message>
    <message>
        <source>The pattern was not added: %1</source>
        <translation>Le motif n’a pas été ajouté&#xa0;: %1</translation>
    </message>
    <message>
        <source>Changes like %1 are ignored from now on</source>
        <translation>Les modifications comme %1 sont désormais ignorées</translation>
    </message>
</context>
<context>
    <name>VQApplicationService</name>
    <message>
        <source>the window is not ready to change watchers</source>
        <translation>la fenêtre n’est pas encore prête à modifier les pages surveillées</translation>
    </message>
</context>
<context>
    <name>VQAutostartEntry</name>
    <message>
        <source>the start-at-login entry %1 cannot be removed</source>
        <translation>l’entrée de démarrage à l’ouverture de session %1 ne peut pas être supprimée</translation>
    </message>
    <message>
        <source>the program&apos;s path cannot be written into a start-at-login entry: %1</source>
        <translation>le chemin du programme ne peut pas être écrit dans une entrée de démarrage à l’ouverture de session&#x202f;: %1</translation>
    </message>
    <message>
        <source>the start-at-login entry %1 cannot be written: %2</source>
        <translation>l’entrée de démarrage à l’ouverture de session %1 ne peut pas être écrite&#x202f;: %2</translation>
    </message>
</context>
<context>
    <name>VQBrowserProfile</name>
    <message>
        <source>pages are rendered only by a graphical application</source>
        <translation>les pages ne sont rendues que par une application graphique</translation>
    </message>
    <message>
        <source>Qt WebEngine cannot start: its helper program %1 is missing</source>
        <translation>Qt WebEngine ne peut pas démarrer : son programme auxiliaire %1 est absent</translation>
    </message>
</context>
<context>
    <name>VQChangeLines</name>
    <message numerus="yes">
        <source>… %n unchanged lines …</source>
        <translation>
            <numerusform>… %n ligne inchangée …</numerusform>
            <numerusform>… %n lignes inchangées …</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQChangeNotification</name>
    <message>
        <source>%1 has changed</source>
        <translation>%1 a changé</translation>
    </message>
    <message numerus="yes">
        <source>%n pages have changed</source>
        <translation>
            <numerusform>%n page a changé</numerusform>
            <numerusform>%n pages ont changé</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Afficher les modifications</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) changed</source>
        <translation>
            <numerusform>%n page modifiée</numerusform>
            <numerusform>%n pages modifiées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new</source>
        <translation>
            <numerusform>%n nouvelle</numerusform>
            <numerusform>%n nouvelles</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new page(s)</source>
        <translation>
            <numerusform>%n nouvelle page</numerusform>
            <numerusform>%n nouvelles pages</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is new: first check done</source>
        <translation>%1 est nouvelle&#xa0;: première vérification faite</translation>
    </message>
    <message>
        <source>%1 (new)</source>
        <translation>%1 (nouvelle)</translation>
    </message>
</context>
<context>
    <name>VQChangesView</name>
    <message>
        <source>[deleted: %1]</source>
        <translation>[supprimé : %1]</translation>
    </message>
    <message>
        <source>[inserted: %1]</source>
        <translation>[inséré : %1]</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Modifications</translation>
    </message>
    <message>
        <source>The newer text, with the words deleted from the older text and the words inserted into it marked as such.</source>
        <translation>Le texte le plus récent ; les mots supprimés du texte ancien et les mots qui y ont été insérés sont signalés comme tels.</translation>
    </message>
</context>
<context>
    <name>VQCheckNotifier</name>
    <message>
        <source>not a web address</source>
        <translation>pas une adresse web</translation>
    </message>
    <message>
        <source>%1 did not open: %2</source>
        <translation>%1 ne s’est pas ouverte&#x202f;: %2</translation>
    </message>
    <message>
        <source>the watcher list could not be saved: %1</source>
        <translation>la liste des pages surveillées n’a pas pu être enregistrée&#x202f;: %1</translation>
    </message>
    <message>
        <source>the window cannot be started</source>
        <translation>la fenêtre ne peut pas être lancée</translation>
    </message>
    <message>
        <source>the window does not show the changes: %1</source>
        <translation>la fenêtre n’affiche pas les modifications&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>VQCheckOutcome</name>
    <message>
        <source>not a web address</source>
        <translation>pas une adresse web</translation>
    </message>
    <message>
        <source>name not found</source>
        <translation>nom introuvable</translation>
    </message>
    <message>
        <source>name not found: %1</source>
        <translation>nom introuvable&#xa0;: %1</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>connexion refusée</translation>
    </message>
    <message>
        <source>could not connect</source>
        <translation>connexion impossible</translation>
    </message>
    <message>
        <source>could not connect: %1</source>
        <translation>connexion impossible&#xa0;: %1</translation>
    </message>
    <message>
        <source>timed out</source>
        <translation>délai dépassé</translation>
    </message>
    <message>
        <source>TLS failure</source>
        <translation>échec TLS</translation>
    </message>
    <message>
        <source>TLS failure: %1</source>
        <translation>échec TLS&#xa0;: %1</translation>
    </message>
    <message>
        <source>HTTP status %1</source>
        <translation>statut HTTP %1</translation>
    </message>
    <message>
        <source>page larger than the limit of %1</source>
        <translation>page plus grande que la limite de %1</translation>
    </message>
    <message>
        <source>page larger than the limit</source>
        <translation>page plus grande que la limite</translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation>trop de redirections</translation>
    </message>
    <message>
        <source>redirected to an address that is not a web address</source>
        <translation>redirigé vers une adresse qui n’est pas une adresse web</translation>
    </message>
    <message>
        <source>file cannot be read</source>
        <translation>fichier illisible</translation>
    </message>
    <message>
        <source>file cannot be read: %1</source>
        <translation>fichier illisible&#xa0;: %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>transfer failed</source>
        <translation>échec du transfert</translation>
    </message>
    <message>
        <source>transfer failed: %1</source>
        <translation>échec du transfert&#xa0;: %1</translation>
    </message>
    <message>
        <source>feed failed (%1): %2</source>
        <translation>échec du flux (%1)&#xa0;: %2</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Inchangée</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Modifiée</translation>
    </message>
    <message>
        <source>First content</source>
        <translation>Premier contenu</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec&#xa0;: %1</translation>
    </message>
    <message>
        <source>region matched nothing</source>
        <translation>la région ne correspond à rien</translation>
    </message>
    <message>
        <source>the watcher&apos;s rules cannot be used: %1</source>
        <translation>les règles de la page surveillée sont inutilisables&#xa0;: %1</translation>
    </message>
    <message>
        <source>the page could not be rendered</source>
        <translation>la page n’a pas pu être rendue</translation>
    </message>
    <message>
        <source>the page could not be rendered: %1</source>
        <translation>la page n’a pas pu être rendue : %1</translation>
    </message>
</context>
<context>
    <name>VQCommandLine</name>
    <message>
        <source>Vantquill watches web pages and tells you which of them have changed.
Without options it starts the desktop application and adds a watcher for each URL given.</source>
        <translation>Vantquill surveille des pages web et vous indique lesquelles ont changé.
Sans option, il lance l’application de bureau et ajoute une page surveillée pour chaque URL donnée.</translation>
    </message>
    <message>
        <source>Print the watchers: index, status, last update, title and address, tab-separated.</source>
        <translation>Afficher les pages surveillées&#xa0;: index, état, dernière modification, titre et adresse, séparés par des tabulations.</translation>
    </message>
    <message>
        <source>Print the reduced text that a check of a new watcher for URL would compare.</source>
        <translation>Afficher le texte réduit que comparerait la vérification d’une nouvelle page surveillée pour URL.</translation>
    </message>
    <message>
        <source>Add watchers from the selected text (the primary selection, else the clipboard).</source>
        <translation>Ajouter des pages surveillées à partir du texte sélectionné (la sélection primaire, sinon le presse-papiers).</translation>
    </message>
    <message>
        <source>--reduce takes one URL</source>
        <translation>--reduce attend une seule URL</translation>
    </message>
    <message>
        <source>--mechanism takes 0, 1 or 2</source>
        <translation>--mechanism attend 0, 1 ou 2</translation>
    </message>
    <message>
        <source>unexpected argument: %1</source>
        <translation>argument inattendu&#xa0;: %1</translation>
    </message>
    <message>
        <source>--add-selection needs a display to read the selection from (DISPLAY is not set)</source>
        <translation>--add-selection a besoin d’un affichage pour lire la sélection (DISPLAY n’est pas défini)</translation>
    </message>
    <message>
        <source>--diff takes the index of a watcher (see --list)</source>
        <translation>--diff attend l’index d’une page surveillée (voir --list)</translation>
    </message>
    <message>
        <source>With --list: add when each watcher was last checked and how that ended (unchanged, changed, first content, or failed and why).</source>
        <translation>Avec --list&#xa0;: ajouter quand chaque page surveillée a été vérifiée pour la dernière fois et comment cela s’est terminé (inchangée, modifiée, premier contenu, ou échec et pourquoi).</translation>
    </message>
    <message>
        <source>Append the pages of FILE (OPML, urlwatch jobs or one address a line) to the list, skipping addresses it already holds.</source>
        <translation>Ajouter à la liste les pages de FICHIER (OPML, tâches urlwatch ou une adresse par ligne), en ignorant les adresses qu’elle contient déjà.</translation>
    </message>
    <message>
        <source>--format goes with --import or --export</source>
        <translation>--format va avec --import ou --export</translation>
    </message>
    <message>
        <source>--format takes opml, urlwatch or text</source>
        <translation>--format prend opml, urlwatch ou text</translation>
    </message>
    <message>
        <source>--long goes with --list</source>
        <translation>--long va avec --list</translation>
    </message>
    <message>
        <source>Add a watcher for every line of standard input that holds an http:// or https:// address.</source>
        <translation>Ajouter une page surveillée pour chaque ligne de l’entrée standard qui contient une adresse http:// ou https://.</translation>
    </message>
    <message>
        <source>--hidden starts the window: give it without a command</source>
        <translation>--hidden démarre la fenêtre&#x202f;: l’indiquer sans commande</translation>
    </message>
    <message>
        <source>Print the latest kept change of watcher INDEX (as --list numbers them) as a word diff: [-deleted-] and {+inserted+} words. With two version numbers N M after it, compare kept version N with M.</source>
        <translation>Afficher la dernière modification conservée de la page surveillée INDEX (numérotée comme par --list) sous forme de comparaison mot à mot : mots [-supprimés-] et {+insérés+}. Suivi de deux numéros de version N M, comparer la version conservée N avec M.</translation>
    </message>
    <message>
        <source>With --diff: list the kept versions of the watcher (number, time, size in bytes), oldest first.</source>
        <translation>Avec --diff : lister les versions conservées de la page surveillée (numéro, heure, taille en octets), la plus ancienne d&apos;abord.</translation>
    </message>
    <message>
        <source>With --reduce: the page. With --diff: two version numbers N M. Without options: pages to watch.</source>
        <translation>Avec --reduce : la page. Avec --diff : deux numéros de version N M. Sans option : les pages à surveiller.</translation>
    </message>
    <message>
        <source>--versions goes with --diff</source>
        <translation>--versions s&apos;emploie avec --diff</translation>
    </message>
    <message>
        <source>--versions takes no version numbers</source>
        <translation>--versions ne prend pas de numéros de version</translation>
    </message>
    <message>
        <source>--diff takes a watcher&apos;s index and then none or two version numbers (see --diff INDEX --versions)</source>
        <translation>--diff prend l&apos;index d&apos;une page surveillée puis aucun ou deux numéros de version (voir --diff INDEX --versions)</translation>
    </message>
    <message>
        <source>Start the application with its window hidden in the system tray (as it starts at login); without a tray the window shows.</source>
        <translation>Démarrer l’application avec sa fenêtre cachée dans la zone de notification (comme à l’ouverture de session)&#x202f;; sans zone de notification, la fenêtre s’affiche.</translation>
    </message>
    <message>
        <source>Check the watchers once (not paused ones, nor those whose own period has not passed), print the changed ones (title, tab, address) and save. Failed checks go to standard error (title, tab, address, tab, reason) and make the exit status 3.</source>
        <translation>Vérifier les pages surveillées une fois (ni celles en pause, ni celles dont la période propre n’est pas écoulée), afficher celles qui ont changé (titre, tabulation, adresse) et enregistrer. Les vérifications échouées vont sur la sortie d’erreur (titre, tabulation, adresse, tabulation, raison) et donnent le code de sortie 3.</translation>
    </message>
    <message>
        <source>With --check: every watcher, also paused ones and those whose own period has not passed.</source>
        <translation>Avec --check&#xa0;: toutes les pages surveillées, y compris celles en pause et celles dont la période propre n’est pas écoulée.</translation>
    </message>
    <message>
        <source>--all goes with --check</source>
        <translation>--all va avec --check</translation>
    </message>
    <message>
        <source>%1 is not a web address to watch (%2); nothing was started</source>
        <translation>%1 n’est pas une adresse web à surveiller (%2)&#xa0;; rien n’a été lancé</translation>
    </message>
    <message>
        <source>With --reduce: 0 site-aware, 1 filtered, 2 plain (default: the stored preference). With --configure: the same, or default.</source>
        <translation>Avec --reduce&#xa0;: 0 adapté au site, 1 filtré, 2 brut (par défaut&#xa0;: la préférence enregistrée). Avec --configure&#xa0;: de même, ou default.</translation>
    </message>
    <message>
        <source>With --configure: check the watcher only once MINUTES have passed since its last check, or default (every cycle).</source>
        <translation>Avec --configure&#xa0;: ne vérifier la page qu’une fois MINUTES minutes passées depuis sa dernière vérification, ou default (à chaque passage).</translation>
    </message>
    <message>
        <source>With --configure: check the watcher only on request.</source>
        <translation>Avec --configure&#xa0;: ne vérifier la page que sur demande.</translation>
    </message>
    <message>
        <source>With --configure: check it again.</source>
        <translation>Avec --configure&#xa0;: la vérifier de nouveau.</translation>
    </message>
    <message>
        <source>With --configure or --reduce: watch only the part of the page that the CSS SELECTOR (or xpath:EXPRESSION) picks; none: the whole page.</source>
        <translation>Avec --configure ou --reduce&#xa0;: ne surveiller que la partie de la page que choisit le SÉLECTEUR CSS (ou xpath:EXPRESSION)&#xa0;; none&#xa0;: la page entière.</translation>
    </message>
    <message>
        <source>With --configure or --reduce: remove every match of PATTERN (a text, or /a regular expression/) before comparing; may be given more than once.</source>
        <translation>Avec --configure ou --reduce&#xa0;: retirer chaque occurrence de PATTERN (un texte, ou /une expression régulière/) avant de comparer&#xa0;; peut être donné plusieurs fois.</translation>
    </message>
    <message>
        <source>With --configure: drop the ignore patterns (before adding those of --ignore).</source>
        <translation>Avec --configure&#xa0;: supprimer les motifs ignorés (avant d’ajouter ceux de --ignore).</translation>
    </message>
    <message>
        <source>With --configure: mark the watcher changed only when its text changed and now holds TEXT.</source>
        <translation>Avec --configure&#xa0;: ne marquer la page modifiée que si son texte a changé et contient désormais TEXT.</translation>
    </message>
    <message>
        <source>With --trigger: only when the text no longer holds TEXT.</source>
        <translation>Avec --trigger&#xa0;: seulement quand le texte ne contient plus TEXT.</translation>
    </message>
    <message>
        <source>With --configure: drop the trigger.</source>
        <translation>Avec --configure&#xa0;: supprimer le texte déclencheur.</translation>
    </message>
    <message>
        <source>give exactly one of --check, --list, --reduce, --diff, --add-urls, --add-selection, --import, --export, --configure (see --help)</source>
        <translation>indiquez exactement une option parmi --check, --list, --reduce, --diff, --add-urls, --add-selection, --import, --export et --configure (voir --help)</translation>
    </message>
    <message>
        <source>--configure takes the index of a watcher (see --list)</source>
        <translation>--configure attend le numéro d’une page surveillée (voir --list)</translation>
    </message>
    <message>
        <source>give --pause or --resume, not both</source>
        <translation>indiquez --pause ou --resume, pas les deux</translation>
    </message>
    <message>
        <source>give --trigger or --no-trigger, not both</source>
        <translation>indiquez --trigger ou --no-trigger, pas les deux</translation>
    </message>
    <message>
        <source>--trigger-gone goes with --trigger</source>
        <translation>--trigger-gone va avec --trigger</translation>
    </message>
    <message>
        <source>--mechanism takes 0, 1, 2 or default</source>
        <translation>--mechanism attend 0, 1, 2 ou default</translation>
    </message>
    <message>
        <source>--every takes 1 to %1 minutes or default</source>
        <translation>--every attend de 1 à %1 minutes ou default</translation>
    </message>
    <message>
        <source>--configure needs a setting to change (see --help)</source>
        <translation>--configure attend un réglage à modifier (voir --help)</translation>
    </message>
    <message>
        <source>--%1 goes with --configure</source>
        <translation>--%1 va avec --configure</translation>
    </message>
    <message>
        <source>--%1 goes with --configure or --reduce</source>
        <translation>--%1 va avec --configure ou --reduce</translation>
    </message>
    <message>
        <source>--mechanism goes with --reduce or --configure</source>
        <translation>--mechanism va avec --reduce ou --configure</translation>
    </message>
    <message>
        <source>With --check: then send the desktop notification that the window sends when pages changed, and wait for its answer. While the window runs, it checks instead.</source>
        <translation>Avec --check&#x202f;: envoyer ensuite la notification de bureau que la fenêtre envoie quand des pages ont changé, et attendre sa réponse. Si la fenêtre est ouverte, c’est elle qui vérifie.</translation>
    </message>
    <message>
        <source>--notify goes with --check</source>
        <translation>--notify va avec --check</translation>
    </message>
    <message>
        <source>Write the list to FILE (- for standard output) in the --format, or in the format its name ends in (.opml, .yaml, .yml, .txt).</source>
        <translation>Écrire la liste dans FICHIER (- pour la sortie standard) au format de --format, ou dans celui que désigne la fin de son nom (.opml, .yaml, .yml, .txt).</translation>
    </message>
    <message>
        <source>With --export or --import (taken from the file&apos;s name, or guessed, when not given): opml, urlwatch or text.</source>
        <translation>Avec --export ou --import (à défaut, déduit du nom du fichier ou deviné) : opml, urlwatch ou text.</translation>
    </message>
    <message>
        <source>%1 is named as a file in %2 format, not %3</source>
        <translation>d’après son nom, %1 est un fichier au format %2, pas %3</translation>
    </message>
    <message>
        <source>--export needs --format opml, urlwatch or text unless the file name ends in .opml, .yaml, .yml or .txt</source>
        <translation>--export demande --format opml, urlwatch ou text, sauf si le nom du fichier se termine par .opml, .yaml, .yml ou .txt</translation>
    </message>
    <message>
        <source>Change the own settings of watcher INDEX (as --list numbers them) with --mechanism, --every, --pause, --resume, --region, --ignore, --no-ignore, --trigger, --trigger-gone, --no-trigger, --render and --no-render.</source>
        <translation>Modifie les réglages propres de la page surveillée INDEX (numérotée comme par --list) avec --mechanism, --every, --pause, --resume, --region, --ignore, --no-ignore, --trigger, --trigger-gone, --no-trigger, --render et --no-render.</translation>
    </message>
    <message>
        <source>With --configure or --reduce: load the page as a web browser shows it, its scripts run, before reducing it.</source>
        <translation>Avec --configure ou --reduce : charger la page telle qu’un navigateur web l’affiche, ses scripts exécutés, avant de la réduire.</translation>
    </message>
    <message>
        <source>With --configure: fetch the page as it comes from the server again.</source>
        <translation>Avec --configure : récupérer de nouveau la page telle que le serveur l’envoie.</translation>
    </message>
    <message>
        <source>give --render or --no-render, not both</source>
        <translation>indiquez --render ou --no-render, pas les deux</translation>
    </message>
</context>
<context>
    <name>VQDesktopOpener</name>
    <message>
        <source>no web browser found (xdg-open is not installed)</source>
        <translation>aucun navigateur web trouvé (xdg-open n’est pas installé)</translation>
    </message>
    <message>
        <source>xdg-open cannot be run: %1</source>
        <translation>impossible de lancer xdg-open&#x202f;: %1</translation>
    </message>
    <message>
        <source>no web browser found</source>
        <translation>aucun navigateur web trouvé</translation>
    </message>
    <message>
        <source>xdg-open failed (exit status %1)</source>
        <translation>échec de xdg-open (code de sortie %1)</translation>
    </message>
</context>
<context>
    <name>VQHeadlessCommands</name>
    <message>
        <source>the watcher list cannot be read</source>
        <translation>la liste des pages surveillées ne peut pas être lue</translation>
    </message>
    <message>
        <source>could not write the list</source>
        <translation>impossible d’écrire la liste</translation>
    </message>
    <message numerus="yes">
        <source>Added %n watchers</source>
        <translation>
            <numerusform>%n page surveillée ajoutée</numerusform>
            <numerusform>%n pages surveillées ajoutées</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot write the reduced text</source>
        <translation>impossible d’écrire le texte réduit</translation>
    </message>
    <message>
        <source>(time not known)</source>
        <translation>(heure inconnue)</translation>
    </message>
    <message>
        <source>there is no watcher %1 (see --list)</source>
        <translation>il n’y a pas de page surveillée %1 (voir --list)</translation>
    </message>
    <message>
        <source>no change of watcher %1 is kept yet</source>
        <translation>aucune modification de la page surveillée %1 n’est encore conservée</translation>
    </message>
    <message>
        <source>could not write the changes</source>
        <translation>impossible d’écrire les modifications</translation>
    </message>
    <message>
        <source>cannot import %1: %2</source>
        <translation>impossible d’importer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot fetch the feed %1 that the page links to: %2</source>
        <translation>impossible de charger le flux %1 indiqué par la page&#xa0;: %2</translation>
    </message>
    <message>
        <source>cannot fetch %1: %2</source>
        <translation>impossible de charger %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>there is no version %1 of watcher %2 (see --diff %2 --versions)</source>
        <translation>il n&apos;y a pas de version %1 de la page surveillée %2 (voir --diff %2 --versions)</translation>
    </message>
    <message>
        <source>the watcher list could not be saved: %1</source>
        <translation>la liste des pages surveillées n’a pas pu être enregistrée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Watcher %1 is checked as the preferences say</source>
        <translation>La page surveillée %1 est vérifiée selon les préférences</translation>
    </message>
    <message>
        <source>Watcher %1: %2</source>
        <translation>Page surveillée %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>the region matched nothing in %1</source>
        <translation>la zone ne correspond à rien dans %1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n watcher(s) to %1 as %2</source>
        <translation>
            <numerusform>%n page surveillée exportée vers %1 (%2)</numerusform>
            <numerusform>%n pages surveillées exportées vers %1 (%2)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQIgnorePatterns</name>
    <message>
        <source>an ignore pattern is empty</source>
        <translation>un motif à ignorer est vide</translation>
    </message>
    <message>
        <source>an ignore pattern holds a line break</source>
        <translation>un motif à ignorer contient un saut de ligne</translation>
    </message>
    <message>
        <source>the regular expression of an ignore pattern is empty</source>
        <translation>l’expression régulière d’un motif à ignorer est vide</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no valid regular expression: %2</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas une expression régulière valide&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>VQListExport</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d’écrire %1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>VQListFormat</name>
    <message>
        <source>OPML outline</source>
        <translation>plan OPML</translation>
    </message>
    <message>
        <source>urlwatch job list</source>
        <translation>liste de tâches urlwatch</translation>
    </message>
    <message>
        <source>addresses, one a line</source>
        <translation>adresses, une par ligne</translation>
    </message>
</context>
<context>
    <name>VQListImport</name>
    <message>
        <source>not an OPML file: its outermost element is &lt;%1&gt;, not &lt;opml&gt;</source>
        <translation>pas un fichier OPML&#xa0;: son élément le plus extérieur est &lt;%1&gt;, pas &lt;opml&gt;</translation>
    </message>
    <message>
        <source>not an OPML file: %1 (line %2, column %3)</source>
        <translation>pas un fichier OPML&#xa0;: %1 (ligne %2, colonne %3)</translation>
    </message>
    <message>
        <source>not an OPML file: it holds no element</source>
        <translation>pas un fichier OPML&#xa0;: il ne contient aucun élément</translation>
    </message>
    <message>
        <source>not a urlwatch job list: %1 (line %2)</source>
        <translation>pas une liste de tâches urlwatch&#xa0;: %1 (ligne %2)</translation>
    </message>
    <message>
        <source>not a urlwatch job list: job %1 is not a set of keys</source>
        <translation>pas une liste de tâches urlwatch&#xa0;: la tâche %1 n’est pas un ensemble de clés</translation>
    </message>
    <message>
        <source>not a urlwatch job list: job %1 has no url</source>
        <translation>pas une liste de tâches urlwatch&#xa0;: la tâche %1 n’a pas d’url</translation>
    </message>
    <message>
        <source>not a list of addresses: the file holds binary data</source>
        <translation>pas une liste d’adresses&#xa0;: le fichier contient des données binaires</translation>
    </message>
    <message>
        <source>not a list of addresses: the file is not UTF-8 text</source>
        <translation>pas une liste d’adresses&#xa0;: le fichier n’est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the file is larger than %1 bytes</source>
        <translation>le fichier dépasse %1 octets</translation>
    </message>
    <message>
        <source>unknown list format</source>
        <translation>format de liste inconnu</translation>
    </message>
    <message>
        <source>%1 is not a file</source>
        <translation>%1 n’est pas un fichier</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message numerus="yes">
        <source>Added %n watcher(s)</source>
        <translation>
            <numerusform>%n page surveillée ajoutée</numerusform>
            <numerusform>%n pages surveillées ajoutées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n already in the list</source>
        <translation>
            <numerusform>, %n déjà dans la liste ignorée</numerusform>
            <numerusform>, %n déjà dans la liste ignorées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n urlwatch job(s) of other kinds (commands, browser jobs)</source>
        <translation>
            <numerusform>, %n tâche urlwatch d’un autre type ignorée (commandes, tâches de navigateur)</numerusform>
            <numerusform>, %n tâches urlwatch d’autres types ignorées (commandes, tâches de navigateur)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, skipped %n entr(y/ies) whose address is not an http or https address</source>
        <translation>
            <numerusform>, %n entrée ignorée dont l’adresse n’est ni http ni https</numerusform>
            <numerusform>, %n entrées ignorées dont l’adresse n’est ni http ni https</numerusform>
        </translation>
    </message>
    <message>
        <source>the file declares entities or attributes of its own, which outline files do not use</source>
        <translation>le fichier déclare ses propres entités ou attributs, que les fichiers de plan n’utilisent pas</translation>
    </message>
    <message>
        <source>an element has more than %1 attributes</source>
        <translation>un élément a plus de %1 attributs</translation>
    </message>
    <message>
        <source>elements are nested deeper than %1</source>
        <translation>des éléments sont imbriqués sur plus de %1 niveaux</translation>
    </message>
    <message>
        <source>not an OPML file: %1</source>
        <translation>pas un fichier OPML&#xa0;: %1</translation>
    </message>
    <message numerus="yes">
        <source>, left out %n urlwatch filter(s) that have no counterpart here: %1</source>
        <translation>
            <numerusform>, %n filtre urlwatch sans équivalent ici laissé de côté&#xa0;: %1</numerusform>
            <numerusform>, %n filtres urlwatch sans équivalent ici laissés de côté&#xa0;: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VQLoginCommands</name>
    <message>
        <source>Log &amp;In to Site…</source>
        <translation>Se &amp;connecter au site…</translation>
    </message>
    <message>
        <source>Open the selected watcher&apos;s page in a browser window of Vantquill&apos;s own, to log in to its site for the checks</source>
        <translation>Ouvrir la page surveillée sélectionnée dans une fenêtre de navigateur propre à Vantquill, pour se connecter à son site en vue des vérifications</translation>
    </message>
    <message>
        <source>&amp;Forget Logins</source>
        <translation>Oublier les &amp;identifiants</translation>
    </message>
    <message>
        <source>Drop every log-in that Vantquill keeps for checking pages</source>
        <translation>Abandonner toutes les connexions que Vantquill garde pour vérifier les pages</translation>
    </message>
    <message>
        <source>Log In to Site</source>
        <translation>Se connecter au site</translation>
    </message>
    <message>
        <source>The browser window cannot open: %1</source>
        <translation>La fenêtre du navigateur ne peut pas s’ouvrir : %1</translation>
    </message>
</context>
<context>
    <name>VQLoginWindow</name>
    <message>
        <source>Log In to Site</source>
        <translation>Se connecter au site</translation>
    </message>
    <message>
        <source>Log in to the site here. Vantquill keeps the log-in in a browser profile of its own and uses it when it checks the site&apos;s pages.</source>
        <translation>Connectez-vous au site ici. Vantquill garde la connexion dans un profil de navigateur qui lui est propre et s’en sert pour vérifier les pages du site.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Recharger</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Terminé</translation>
    </message>
    <message>
        <source>Log In to Site: %1</source>
        <translation>Se connecter au site : %1</translation>
    </message>
</context>
<context>
    <name>VQPageFetch</name>
    <message>
        <source>no web engine runs in this program</source>
        <translation>aucun moteur web ne fonctionne dans ce programme</translation>
    </message>
</context>
<context>
    <name>VQPageRegion</name>
    <message>
        <source>the selector ends too early</source>
        <translation>le sélecteur se termine trop tôt</translation>
    </message>
    <message>
        <source>unexpected &quot;%1&quot; at position %2 of the selector</source>
        <translation>«&#xa0;%1&#xa0;» inattendu à la position %2 du sélecteur</translation>
    </message>
    <message>
        <source>a quoted value of the selector is not closed</source>
        <translation>une valeur entre guillemets du sélecteur n’est pas fermée</translation>
    </message>
    <message>
        <source>pseudo-classes (&quot;%1&quot;) are not supported; use an XPath region (xpath:…) instead</source>
        <translation>les pseudo-classes («&#xa0;%1&#xa0;») ne sont pas prises en charge&#xa0;; utilisez plutôt une région XPath (xpath:…)</translation>
    </message>
    <message>
        <source>the sibling combinator &quot;%1&quot; is not supported; use an XPath region (xpath:…) instead</source>
        <translation>le combinateur de frères «&#xa0;%1&#xa0;» n’est pas pris en charge&#xa0;; utilisez plutôt une région XPath (xpath:…)</translation>
    </message>
    <message>
        <source>the XPath expression is empty</source>
        <translation>l’expression XPath est vide</translation>
    </message>
    <message>
        <source>the selector is empty</source>
        <translation>le sélecteur est vide</translation>
    </message>
    <message>
        <source>not a valid XPath expression: %1</source>
        <translation>expression XPath non valide&#xa0;: %1</translation>
    </message>
    <message>
        <source>the XPath expression cannot be evaluated: %1</source>
        <translation>l’expression XPath ne peut pas être évaluée&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>VQPageRenderer</name>
    <message>
        <source>the program is ending</source>
        <translation>le programme se termine</translation>
    </message>
    <message>
        <source>the web engine did not answer</source>
        <translation>le moteur web n’a pas répondu</translation>
    </message>
</context>
<context>
    <name>VQRenderedPage</name>
    <message>
        <source>the page was still loading after %1 s</source>
        <translation>la page se chargeait encore après %1 s</translation>
    </message>
    <message>
        <source>the web engine&apos;s page process ended (%1)</source>
        <translation>le processus de page du moteur web s’est terminé (%1)</translation>
    </message>
    <message>
        <source>the load was stopped</source>
        <translation>le chargement a été arrêté</translation>
    </message>
</context>
<context>
    <name>VQShellCommands</name>
    <message>
        <source>the running application did not take the addresses: %1</source>
        <translation>l’application en cours d’exécution n’a pas accepté les adresses&#xa0;: %1</translation>
    </message>
    <message>
        <source>no display to read the selection from</source>
        <translation>aucun affichage d’où lire la sélection</translation>
    </message>
    <message>
        <source>nothing is selected and the clipboard holds no text</source>
        <translation>rien n’est sélectionné et le presse-papiers ne contient pas de texte</translation>
    </message>
    <message>
        <source>Vantquill is already running but does not answer: %1</source>
        <translation>Vantquill est déjà lancé mais ne répond pas&#xa0;: %1</translation>
    </message>
    <message>
        <source>Vantquill is already running; its window is shown.</source>
        <translation>Vantquill est déjà lancé&#x202f;; sa fenêtre est affichée.</translation>
    </message>
    <message>
        <source>the main window cannot be loaded</source>
        <translation>la fenêtre principale ne peut pas être chargée</translation>
    </message>
    <message>
        <source>the running application did not finish the check: %1</source>
        <translation>l’application en cours d’exécution n’a pas terminé la vérification&#xa0;: %1</translation>
    </message>
    <message>
        <source>Vantquill is running: import with File &gt; Import… in its window, or quit it and import again</source>
        <translation>Vantquill est en cours d’exécution&#xa0;: importez avec Fichier &gt; Importer… dans sa fenêtre, ou quittez-le et importez à nouveau</translation>
    </message>
    <message>
        <source>the watcher list could not be saved: %1</source>
        <translation>la liste des pages surveillées n’a pas pu être enregistrée&#xa0;: %1</translation>
    </message>
    <message>
        <source>the running application did not take the change: %1</source>
        <translation>l’application en cours n’a pas accepté la modification&#xa0;: %1</translation>
    </message>
    <message>
        <source>standard input cannot be read</source>
        <translation>l’entrée standard ne peut pas être lue</translation>
    </message>
    <message>
        <source>the running application did not take the check: %1</source>
        <translation>l’application en cours n’a pas pris en charge la vérification&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>VQShowChangesWindow</name>
    <message>
        <source>unknown time</source>
        <translation>heure inconnue</translation>
    </message>
    <message>
        <source>Show Changes</source>
        <translation>Afficher les modifications</translation>
    </message>
    <message>
        <source>Change:</source>
        <translation>Modification&#xa0;:</translation>
    </message>
    <message>
        <source>Changes of %1</source>
        <translation>Modifications de %1</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>du %1 au %2</translation>
    </message>
    <message>
        <source>No change of this page is kept yet. Changes found from now on are shown here.</source>
        <translation>Aucune modification de cette page n’est encore conservée. Les modifications trouvées à partir de maintenant s’afficheront ici.</translation>
    </message>
    <message>
        <source>Older text: %1    Newer text: %2</source>
        <translation>Texte ancien&#xa0;: %1    Texte récent&#xa0;: %2</translation>
    </message>
    <message>
        <source>Compare version:</source>
        <translation>Comparer la version :</translation>
    </message>
    <message>
        <source>with:</source>
        <translation>avec :</translation>
    </message>
    <message>
        <source>Page text as it reads</source>
        <translation>Texte de la page tel qu&apos;il se lit</translation>
    </message>
    <message>
        <source>Compared text</source>
        <translation>Texte comparé</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Afficher :</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>&amp;Ignore Changes Like This…</source>
        <translation>&amp;Ignorer les modifications de ce genre…</translation>
    </message>
    <message>
        <source>Select words in the change, then have changes like them ignored from now on</source>
        <translation>Sélectionnez des mots dans la modification pour que les modifications de ce genre soient désormais ignorées</translation>
    </message>
    <message>
        <source>Ignore Changes Like This</source>
        <translation>Ignorer les modifications de ce genre</translation>
    </message>
    <message>
        <source>Changes that this text or /regular expression/ matches will no longer count for this watcher:</source>
        <translation>Les modifications que ce texte ou cette /expression régulière/ reconnaît ne compteront plus pour cette page&#xa0;:</translation>
    </message>
</context>
<context>
    <name>VQToolbar</name>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Customize Toolbar…</source>
        <translation>Personnaliser la barre d’outils…</translation>
    </message>
    <message>
        <source>More Toolbar Items</source>
        <translation>Autres éléments de la barre d’outils</translation>
    </message>
</context>
<context>
    <name>VQToolbarCustomizeDialog</name>
    <message>
        <source>Customize Toolbar</source>
        <translation>Personnaliser la barre d’outils</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Use Default Set</source>
        <translation>Utiliser l’ensemble par défaut</translation>
    </message>
    <message>
        <source>Drag items into the toolbar:</source>
        <translation>Faites glisser des éléments dans la barre d’outils&#xa0;:</translation>
    </message>
    <message>
        <source>Toolbar, in order (drag to rearrange):</source>
        <translation>Barre d’outils, dans l’ordre (faites glisser pour réorganiser)&#xa0;:</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>Flexible Space</source>
        <translation>Espace flexible</translation>
    </message>
    <message>
        <source>Available items</source>
        <translation>Éléments disponibles</translation>
    </message>
    <message>
        <source>Toolbar items</source>
        <translation>Éléments de la barre d’outils</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Monter d’&amp;un rang</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Descendre d’un ran&amp;g</translation>
    </message>
</context>
<context>
    <name>VQWatcherOptionsPanel</name>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>As in the preferences</source>
        <translation>Comme dans les préférences</translation>
    </message>
    <message>
        <source>Site-aware</source>
        <translation>Adapté au site</translation>
    </message>
    <message>
        <source>Filtered</source>
        <translation>Filtré</translation>
    </message>
    <message>
        <source>Plain</source>
        <translation>Brut</translation>
    </message>
    <message>
        <source>Checking &amp;mode:</source>
        <translation>&amp;Mode de vérification&#xa0;:</translation>
    </message>
    <message>
        <source>Every cycle</source>
        <translation>À chaque passage</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Check &amp;every:</source>
        <translation>Vérifier &amp;toutes les&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Paused: check only when asked</source>
        <translation>En &amp;pause&#xa0;: vérifier seulement sur demande</translation>
    </message>
    <message>
        <source>CSS selector, or xpath:expression; empty: the whole page</source>
        <translation>Sélecteur CSS, ou xpath:expression&#xa0;; vide&#xa0;: la page entière</translation>
    </message>
    <message>
        <source>&amp;Region:</source>
        <translation>&amp;Zone&#xa0;:</translation>
    </message>
    <message>
        <source>One text or /regular expression/ a line</source>
        <translation>Un texte ou une /expression régulière/ par ligne</translation>
    </message>
    <message>
        <source>&amp;Ignore:</source>
        <translation>&amp;Ignorer&#xa0;:</translation>
    </message>
    <message>
        <source>Mark changed only when the text holds this</source>
        <translation>Marquer modifiée seulement quand le texte contient ceci</translation>
    </message>
    <message>
        <source>Once it is &amp;gone</source>
        <translation>Quand il a &amp;disparu</translation>
    </message>
    <message>
        <source>&amp;Trigger text:</source>
        <translation>Texte &amp;déclencheur&#xa0;:</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;Aperçu</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Fetching %1 …</source>
        <translation>Récupération de %1…</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec&#xa0;: %1</translation>
    </message>
    <message>
        <source>Render the page as a &amp;browser shows it (its scripts run)</source>
        <translation>Rendre la page comme un &amp;navigateur l’affiche (ses scripts s’exécutent)</translation>
    </message>
    <message>
        <source>For pages that their scripts build: the page is loaded off-screen in Vantquill&apos;s own browser profile before it is checked.</source>
        <translation>Pour les pages que leurs scripts construisent : la page est chargée hors écran dans le profil de navigateur propre à Vantquill avant d’être vérifiée.</translation>
    </message>
</context>
<context>
    <name>VQWatcherSettings</name>
    <message>
        <source>the checking mechanism is 0, 1 or 2</source>
        <translation>le mode de vérification est 0, 1 ou 2</translation>
    </message>
    <message>
        <source>the period is 1 to %1 minutes</source>
        <translation>la période va de 1 à %1 minutes</translation>
    </message>
    <message>
        <source>the region is longer than %1 characters</source>
        <translation>la région dépasse %1 caractères</translation>
    </message>
    <message>
        <source>region %1: %2</source>
        <translation>région %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>more than %1 ignore patterns</source>
        <translation>plus de %1 motifs à ignorer</translation>
    </message>
    <message>
        <source>an ignore pattern is longer than %1 characters</source>
        <translation>un motif à ignorer dépasse %1 caractères</translation>
    </message>
    <message>
        <source>the trigger text is longer than %1 characters</source>
        <translation>le texte déclencheur dépasse %1 caractères</translation>
    </message>
    <message>
        <source>the trigger text holds a line break</source>
        <translation>le texte déclencheur contient un saut de ligne</translation>
    </message>
</context>
<context>
    <name>VQWatcherSettingsChange</name>
    <message>
        <source>the change of the settings is too long</source>
        <translation>la modification des réglages est trop longue</translation>
    </message>
    <message>
        <source>the change of the settings cannot be read</source>
        <translation>la modification des réglages ne peut pas être lue</translation>
    </message>
    <message>
        <source>unknown setting &quot;%1&quot;</source>
        <translation>réglage inconnu «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>VQWatcherTableModel</name>
    <message>
        <source>#</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Last Update</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Pas encore vérifiée</translation>
    </message>
    <message>
        <source>Last checked %1: %2</source>
        <translation>Dernière vérification %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1, updated</source>
        <translation>%1, mise à jour</translation>
    </message>
    <message>
        <source>%1, last check failed</source>
        <translation>%1, dernière vérification en échec</translation>
    </message>
    <message>
        <source>never</source>
        <translation>jamais</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>Row %1</source>
        <translation>Ligne %1</translation>
    </message>
    <message>
        <source>Paused: not checked until resumed</source>
        <translation>En pause&#xa0;: pas vérifiée avant la reprise</translation>
    </message>
    <message>
        <source>%1, new</source>
        <translation>%1, nouvelle</translation>
    </message>
    <message>
        <source>New: first check at an unknown time</source>
        <translation>Nouvelle&#xa0;: date de la première vérification inconnue</translation>
    </message>
    <message>
        <source>New: first check on %1</source>
        <translation>Nouvelle&#xa0;: première vérification le %1</translation>
    </message>
    <message>
        <source>%1, paused</source>
        <translation>%1, en pause</translation>
    </message>
</context>
<context>
    <name>VQWatchersWorker</name>
    <message>
        <source>more than %1 addresses at once; nothing was added</source>
        <translation>plus de %1 adresses à la fois&#x202f;; rien n’a été ajouté</translation>
    </message>
    <message>
        <source>the list would hold more than %1 watchers; nothing was added</source>
        <translation>la liste compterait plus de %1 pages surveillées&#x202f;; rien n’a été ajouté</translation>
    </message>
    <message>
        <source>more than %1 characters of text at once; nothing was added</source>
        <translation>plus de %1 caractères de texte à la fois&#xa0;; rien n’a été ajouté</translation>
    </message>
</context>
</TS>
