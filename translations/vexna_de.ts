<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Enter password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Volume size,Only enter digit</source>
        <translation>Größe der Teilarchive, nur Ziffern</translation>
    </message>
    <message>
        <source>Open Archive...</source>
        <translation>Archiv öffnen …</translation>
    </message>
    <message>
        <source>Archives (%1)</source>
        <translation>Archive (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>ArchiveController</name>
    <message>
        <source>The contents of the file &quot;%1&quot; can not be extracted with this program.</source>
        <translation>Der Inhalt der Datei „%1“ kann mit diesem Programm nicht entpackt werden.</translation>
    </message>
    <message>
        <source>There was a problem while reading the contents of the file &quot;%1&quot;: %2</source>
        <translation>Beim Lesen des Inhalts der Datei „%1“ ist ein Problem aufgetreten: %2</translation>
    </message>
    <message>
        <source>There was a problem while extracting the contents of the file &quot;%1&quot;: %2</source>
        <translation>Beim Entpacken des Inhalts der Datei „%1“ ist ein Problem aufgetreten: %2</translation>
    </message>
    <message>
        <source>Could not extract the resource fork for the file &quot;%1&quot; from the archive &quot;%2&quot;:
%3</source>
        <translation>Der Resource-Fork der Datei „%1“ konnte nicht aus dem Archiv „%2“ entpackt werden:
%3</translation>
    </message>
    <message>
        <source>Could not extract the file &quot;%1&quot; from the archive &quot;%2&quot;: %3</source>
        <translation>Die Datei „%1“ konnte nicht aus dem Archiv „%2“ entpackt werden: %3</translation>
    </message>
</context>
<context>
    <name>ArchiveError</name>
    <message>
        <source>No error.</source>
        <translation>Kein Fehler.</translation>
    </message>
    <message>
        <source>The archive file could not be opened.</source>
        <translation>Die Archivdatei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The archive could not be read.</source>
        <translation>Das Archiv konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>A file could not be written.</source>
        <translation>Eine Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The file is not an archive of a known format.</source>
        <translation>Die Datei ist kein Archiv in einem bekannten Format.</translation>
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation>Es ist nicht genügend Arbeitsspeicher vorhanden.</translation>
    </message>
    <message>
        <source>The archive is damaged or incomplete.</source>
        <translation>Das Archiv ist beschädigt oder unvollständig.</translation>
    </message>
    <message>
        <source>The data does not match its checksum.</source>
        <translation>Die Daten stimmen nicht mit ihrer Prüfsumme überein.</translation>
    </message>
    <message>
        <source>The archive uses a feature that is not supported.</source>
        <translation>Das Archiv verwendet eine Funktion, die nicht unterstützt wird.</translation>
    </message>
    <message>
        <source>The file is encrypted and no password was given.</source>
        <translation>Die Datei ist verschlüsselt, und es wurde kein Passwort angegeben.</translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation>Das Passwort ist falsch.</translation>
    </message>
    <message>
        <source>The archive&apos;s file names are encrypted and the password is missing or incorrect.</source>
        <translation>Die Dateinamen des Archivs sind verschlüsselt, und das Passwort fehlt oder ist falsch.</translation>
    </message>
    <message>
        <source>The operation was stopped.</source>
        <translation>Der Vorgang wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The entry&apos;s path would place it outside the destination folder.</source>
        <translation>Der Pfad des Eintrags würde ihn außerhalb des Zielordners ablegen.</translation>
    </message>
    <message>
        <source>The entry is a link that points outside the destination folder.</source>
        <translation>Der Eintrag ist ein Link, der aus dem Zielordner hinauszeigt.</translation>
    </message>
    <message>
        <source>The entry would be written through a symbolic link.</source>
        <translation>Der Eintrag würde über einen symbolischen Link geschrieben.</translation>
    </message>
    <message>
        <source>The entry is a device, pipe or socket, which is never extracted.</source>
        <translation>Der Eintrag ist ein Gerät, eine Pipe oder ein Socket; solche Einträge werden nie entpackt.</translation>
    </message>
    <message>
        <source>No character encoding was chosen for a file name.</source>
        <translation>Für einen Dateinamen wurde keine Zeichenkodierung gewählt.</translation>
    </message>
    <message>
        <source>The 7-Zip program could not be run or failed.</source>
        <translation>Das Programm 7-Zip konnte nicht gestartet werden oder ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The destination folder cannot be created or written.</source>
        <translation>Der Zielordner kann nicht erstellt oder beschrieben werden.</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>ArchivePasswordPrompt</name>
    <message>
        <source>Please enter the archive &quot;%1&quot; password:</source>
        <translation>Bitte das Passwort für das Archiv „%1“ eingeben:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ArchiveTaskView</name>
    <message>
        <source>Waiting:</source>
        <translation>Wartet:</translation>
    </message>
    <message>
        <source>%1 (+%2 more)</source>
        <translation>%1 (und %2 weitere)</translation>
    </message>
    <message>
        <source>Preparing to extract &quot;%1&quot;</source>
        <translation>Entpacken von „%1“ wird vorbereitet</translation>
    </message>
    <message>
        <source>Calculating...</source>
        <translation>Wird berechnet …</translation>
    </message>
    <message>
        <source>Extracting &quot;%1&quot;</source>
        <translation>„%1“ wird entpackt</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Ungefähr</translation>
    </message>
    <message>
        <source>You need to supply a password to open the archive &quot;%1&quot;.</source>
        <translation>Zum Öffnen des Archivs „%1“ wird ein Passwort benötigt.</translation>
    </message>
</context>
<context>
    <name>ArchiveTreeModel</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yestoday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
</context>
<context>
    <name>AuthorizationMessage</name>
    <message>
        <source>
1. %@ does not have permission to read and write this folder. please click &quot;Authorization&quot;. 
2. It is recommended that the authority root directory, no authorization needed in the future.
</source>
        <translation>
1. %@ hat keine Berechtigung, diesen Ordner zu lesen und zu schreiben. Bitte auf „Autorisieren“ klicken.
2. Es wird empfohlen, den obersten Ordner freizugeben; dann ist künftig keine Freigabe mehr nötig.
</translation>
    </message>
</context>
<context>
    <name>CSFileTypeList</name>
    <message>
        <source>
Setting %1 as the default app</source>
        <translation>
%1 als Standardprogramm festlegen</translation>
    </message>
    <message>
        <source>

To set %1 to be the default application for a file type:

1. Use the &quot;File -&gt; Get Info&quot; menu in the Finder on a file of that type.
2. Use &quot;Open with...&quot; to select %1.
3. Click &quot;Change All...&quot;</source>
        <translation>

So wird %1 zum Standardprogramm für einen Dateityp:

1. Im Dateimanager die Eigenschaften einer Datei dieses Typs öffnen.
2. Unter „Öffnen mit …“ %1 auswählen.
3. „Für alle ändern …“ anklicken.</translation>
    </message>
</context>
<context>
    <name>CSFileTypeListSource</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation>Endungen</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
</context>
<context>
    <name>CompressionWorkflow</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Vexna</source>
        <translation>Vexna</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Vexna cannot write the archive into this folder. Where do you want to put it?</source>
        <translation>Vexna kann das Archiv nicht in diesen Ordner schreiben. Wohin soll es gespeichert werden?</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Schreibtisch</translation>
    </message>
    <message>
        <source>Elsewhere...</source>
        <translation>Woandershin …</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Vexna was not permitted to read some of the files. The compression has been cancelled. Allow access to the whole disk in the preferences and try again.</source>
        <translation>Vexna durfte einige der Dateien nicht lesen. Das Komprimieren wurde abgebrochen. Bitte in den Einstellungen den Zugriff auf die ganze Festplatte erlauben und es erneut versuchen.</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Volume size,Only enter digit</source>
        <translation>Größe der Teilarchive, nur Ziffern</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>Please choose a name and an existing folder.</source>
        <translation>Bitte einen Namen und einen vorhandenen Ordner wählen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation>„%1“ existiert bereits. Soll es ersetzt werden?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>The password could not be kept in the keyring.</source>
        <translation>Das Passwort konnte nicht im Schlüsselbund gespeichert werden.</translation>
    </message>
    <message>
        <source>Compressing &quot;%1&quot; to &quot;%2&quot;</source>
        <translation>„%1“ wird nach „%2“ komprimiert</translation>
    </message>
    <message>
        <source>Compressing %1 items to &quot;%2&quot;</source>
        <translation>%1 Objekte werden nach „%2“ komprimiert</translation>
    </message>
    <message>
        <source>Compressing &quot;%1&quot;</source>
        <translation>„%1“ wird komprimiert</translation>
    </message>
    <message>
        <source>Password error!</source>
        <translation>Passwortfehler!</translation>
    </message>
    <message>
        <source>When compressing to a zip file, the encrypted password can only be English letters, English symbols or numbers.</source>
        <translation>Beim Komprimieren in eine ZIP-Datei darf das Passwort nur englische Buchstaben, Satzzeichen und Ziffern enthalten.</translation>
    </message>
    <message>
        <source>Calculating...</source>
        <translation>Wird berechnet …</translation>
    </message>
    <message>
        <source>The compression password could not be read from the keyring.</source>
        <translation>Das Komprimierungspasswort konnte nicht aus dem Schlüsselbund gelesen werden.</translation>
    </message>
    <message>
        <source>Nothing was compressed.</source>
        <translation>Es wurde nichts komprimiert.</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Ungefähr</translation>
    </message>
    <message>
        <source>
Please click &quot;Authorization&quot;. no authorization needed in the future.
</source>
        <translation>
Bitte auf „Autorisieren“ klicken; künftig ist dann keine Freigabe mehr nötig.
</translation>
    </message>
    <message>
        <source>The archive could not be created.</source>
        <translation>Das Archiv konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>7-Zip ended with exit status %1.</source>
        <translation>7-Zip wurde mit dem Status %1 beendet.</translation>
    </message>
    <message>
        <source>File(s) with the same name exists.</source>
        <translation>Es gibt bereits eine Datei mit demselben Namen.</translation>
    </message>
    <message>
        <source>A temporary folder will be created for you and opened.</source>
        <translation>Ein temporärer Ordner wird angelegt und geöffnet.</translation>
    </message>
    <message>
        <source>Compress Files...</source>
        <translation>Dateien komprimieren …</translation>
    </message>
    <message>
        <source>Compress</source>
        <translation>Komprimieren</translation>
    </message>
</context>
<context>
    <name>CredentialStore</name>
    <message>
        <source>The keyring cannot be reached before the application has started.</source>
        <translation>Der Schlüsselbund ist erst erreichbar, wenn das Programm gestartet ist.</translation>
    </message>
    <message>
        <source>The keyring failed.</source>
        <translation>Der Schlüsselbund hat einen Fehler gemeldet.</translation>
    </message>
    <message>
        <source>The password book in the keyring is damaged.</source>
        <translation>Das Passwortbuch im Schlüsselbund ist beschädigt.</translation>
    </message>
    <message>
        <source>The keyring cannot be reached: there is no session bus.</source>
        <translation>Der Schlüsselbund ist nicht erreichbar: Es gibt keinen Sitzungsbus.</translation>
    </message>
    <message>
        <source>No keyring is running (GNOME Keyring, KWallet or another Secret Service).</source>
        <translation>Es läuft kein Schlüsselbund (GNOME Schlüsselbund, KWallet oder ein anderer Secret Service).</translation>
    </message>
</context>
<context>
    <name>DecompressProgressView</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>EncodingPopUp</name>
    <message>
        <source>Detect automatically</source>
        <translation>Automatisch erkennen</translation>
    </message>
    <message>
        <source>Default encoding</source>
        <translation>Standardkodierung</translation>
    </message>
</context>
<context>
    <name>EncodingTable</name>
    <message>
        <source>Western (ASCII)</source>
        <translation>Westeuropäisch (ASCII)</translation>
    </message>
    <message>
        <source>Japanese (EUC)</source>
        <translation>Japanisch (EUC)</translation>
    </message>
    <message>
        <source>Unicode (UTF-8)</source>
        <translation>Unicode (UTF-8)</translation>
    </message>
    <message>
        <source>Western (ISO Latin 1)</source>
        <translation>Westeuropäisch (ISO Latin 1)</translation>
    </message>
    <message>
        <source>Japanese (Shift JIS)</source>
        <translation>Japanisch (Shift JIS)</translation>
    </message>
    <message>
        <source>Central European (ISO Latin 2)</source>
        <translation>Mitteleuropäisch (ISO Latin 2)</translation>
    </message>
    <message>
        <source>Cyrillic (Windows)</source>
        <translation>Kyrillisch (Windows)</translation>
    </message>
    <message>
        <source>Western (Windows Latin 1)</source>
        <translation>Westeuropäisch (Windows Latin 1)</translation>
    </message>
    <message>
        <source>Greek (Windows)</source>
        <translation>Griechisch (Windows)</translation>
    </message>
    <message>
        <source>Turkish (Windows Latin 5)</source>
        <translation>Türkisch (Windows Latin 5)</translation>
    </message>
    <message>
        <source>Central European (Windows Latin 2)</source>
        <translation>Mitteleuropäisch (Windows Latin 2)</translation>
    </message>
    <message>
        <source>Japanese (ISO 2022-JP)</source>
        <translation>Japanisch (ISO 2022-JP)</translation>
    </message>
    <message>
        <source>Western (Mac OS Roman)</source>
        <translation>Westeuropäisch (Mac OS Roman)</translation>
    </message>
    <message>
        <source>Greek (Mac OS)</source>
        <translation>Griechisch (Mac OS)</translation>
    </message>
    <message>
        <source>Cyrillic (Mac OS)</source>
        <translation>Kyrillisch (Mac OS)</translation>
    </message>
    <message>
        <source>Chinese Simplified (Mac OS)</source>
        <translation>Chinesisch, vereinfacht (Mac OS)</translation>
    </message>
    <message>
        <source>Central European (Mac OS)</source>
        <translation>Mitteleuropäisch (Mac OS)</translation>
    </message>
    <message>
        <source>Turkish (Mac OS)</source>
        <translation>Türkisch (Mac OS)</translation>
    </message>
    <message>
        <source>Western (ISO Latin 3)</source>
        <translation>Westeuropäisch (ISO Latin 3)</translation>
    </message>
    <message>
        <source>Central European (ISO Latin 4)</source>
        <translation>Mitteleuropäisch (ISO Latin 4)</translation>
    </message>
    <message>
        <source>Cyrillic (ISO 8859-5)</source>
        <translation>Kyrillisch (ISO 8859-5)</translation>
    </message>
    <message>
        <source>Arabic (ISO 8859-6)</source>
        <translation>Arabisch (ISO 8859-6)</translation>
    </message>
    <message>
        <source>Greek (ISO 8859-7)</source>
        <translation>Griechisch (ISO 8859-7)</translation>
    </message>
    <message>
        <source>Hebrew (ISO 8859-8)</source>
        <translation>Hebräisch (ISO 8859-8)</translation>
    </message>
    <message>
        <source>Turkish (ISO Latin 5)</source>
        <translation>Türkisch (ISO Latin 5)</translation>
    </message>
    <message>
        <source>Nordic (ISO Latin 6)</source>
        <translation>Nordisch (ISO Latin 6)</translation>
    </message>
    <message>
        <source>Thai (ISO 8859-11)</source>
        <translation>Thai (ISO 8859-11)</translation>
    </message>
    <message>
        <source>Baltic (ISO Latin 7)</source>
        <translation>Baltisch (ISO Latin 7)</translation>
    </message>
    <message>
        <source>Celtic (ISO Latin 8)</source>
        <translation>Keltisch (ISO Latin 8)</translation>
    </message>
    <message>
        <source>Western (ISO Latin 9)</source>
        <translation>Westeuropäisch (ISO Latin 9)</translation>
    </message>
    <message>
        <source>Latin-US (DOS)</source>
        <translation>Latin-US (DOS)</translation>
    </message>
    <message>
        <source>Greek (DOS)</source>
        <translation>Griechisch (DOS)</translation>
    </message>
    <message>
        <source>Baltic (DOS)</source>
        <translation>Baltisch (DOS)</translation>
    </message>
    <message>
        <source>Western (DOS Latin 1)</source>
        <translation>Westeuropäisch (DOS Latin 1)</translation>
    </message>
    <message>
        <source>Central European (DOS Latin 2)</source>
        <translation>Mitteleuropäisch (DOS Latin 2)</translation>
    </message>
    <message>
        <source>Cyrillic (DOS)</source>
        <translation>Kyrillisch (DOS)</translation>
    </message>
    <message>
        <source>Turkish (DOS)</source>
        <translation>Türkisch (DOS)</translation>
    </message>
    <message>
        <source>Portuguese (DOS)</source>
        <translation>Portugiesisch (DOS)</translation>
    </message>
    <message>
        <source>Icelandic (DOS)</source>
        <translation>Isländisch (DOS)</translation>
    </message>
    <message>
        <source>Hebrew (DOS)</source>
        <translation>Hebräisch (DOS)</translation>
    </message>
    <message>
        <source>Canadian French (DOS)</source>
        <translation>Kanadisches Französisch (DOS)</translation>
    </message>
    <message>
        <source>Arabic (DOS)</source>
        <translation>Arabisch (DOS)</translation>
    </message>
    <message>
        <source>Nordic (DOS)</source>
        <translation>Nordisch (DOS)</translation>
    </message>
    <message>
        <source>Russian (DOS)</source>
        <translation>Russisch (DOS)</translation>
    </message>
    <message>
        <source>Greek (DOS Greek 2)</source>
        <translation>Griechisch (DOS Greek 2)</translation>
    </message>
    <message>
        <source>Thai (Windows, DOS)</source>
        <translation>Thai (Windows, DOS)</translation>
    </message>
    <message>
        <source>Japanese (Windows, DOS)</source>
        <translation>Japanisch (Windows, DOS)</translation>
    </message>
    <message>
        <source>Chinese Simplified (Windows, DOS)</source>
        <translation>Chinesisch, vereinfacht (Windows, DOS)</translation>
    </message>
    <message>
        <source>Korean (Windows, DOS)</source>
        <translation>Koreanisch (Windows, DOS)</translation>
    </message>
    <message>
        <source>Chinese Traditional (Windows, DOS)</source>
        <translation>Chinesisch, traditionell (Windows, DOS)</translation>
    </message>
    <message>
        <source>Hebrew (Windows)</source>
        <translation>Hebräisch (Windows)</translation>
    </message>
    <message>
        <source>Arabic (Windows)</source>
        <translation>Arabisch (Windows)</translation>
    </message>
    <message>
        <source>Baltic (Windows)</source>
        <translation>Baltisch (Windows)</translation>
    </message>
    <message>
        <source>Vietnamese (Windows)</source>
        <translation>Vietnamesisch (Windows)</translation>
    </message>
    <message>
        <source>Chinese Simplified (GB 2312)</source>
        <translation>Chinesisch, vereinfacht (GB 2312)</translation>
    </message>
    <message>
        <source>Chinese Simplified (GBK)</source>
        <translation>Chinesisch, vereinfacht (GBK)</translation>
    </message>
    <message>
        <source>Chinese Simplified (GB 18030)</source>
        <translation>Chinesisch, vereinfacht (GB 18030)</translation>
    </message>
    <message>
        <source>Korean (ISO 2022-KR)</source>
        <translation>Koreanisch (ISO 2022-KR)</translation>
    </message>
    <message>
        <source>Chinese (ISO 2022-CN)</source>
        <translation>Chinesisch (ISO 2022-CN)</translation>
    </message>
    <message>
        <source>Chinese Traditional (EUC)</source>
        <translation>Chinesisch, traditionell (EUC)</translation>
    </message>
    <message>
        <source>Korean (EUC)</source>
        <translation>Koreanisch (EUC)</translation>
    </message>
    <message>
        <source>Cyrillic (KOI8-R)</source>
        <translation>Kyrillisch (KOI8-R)</translation>
    </message>
    <message>
        <source>Chinese Traditional (Big 5)</source>
        <translation>Chinesisch, traditionell (Big 5)</translation>
    </message>
    <message>
        <source>Chinese Simplified (HZ GB 2312)</source>
        <translation>Chinesisch, vereinfacht (HZ GB 2312)</translation>
    </message>
    <message>
        <source>Chinese Traditional (Big 5 HKSCS)</source>
        <translation>Chinesisch, traditionell (Big 5 HKSCS)</translation>
    </message>
    <message>
        <source>Ukrainian (KOI8-U)</source>
        <translation>Ukrainisch (KOI8-U)</translation>
    </message>
</context>
<context>
    <name>EncodingView</name>
    <message>
        <source>The file names in this archive use an unknown text encoding. Choose the encoding in which the name reads correctly:</source>
        <translation>Die Dateinamen in diesem Archiv verwenden eine unbekannte Textkodierung. Bitte die Kodierung wählen, in der der Name richtig zu lesen ist:</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
</context>
<context>
    <name>ErrorView</name>
    <message>
        <source>Apply to all</source>
        <translation>Für alle übernehmen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
</context>
<context>
    <name>ExtractionScheduler</name>
    <message>
        <source>Extract</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>Authorization</source>
        <translation>Autorisieren</translation>
    </message>
    <message>
        <source>
1. Vexna does not have permission to read and write this folder. please click &quot;Authorization&quot;. 
2. It is recommended that the authority root directory, no authorization needed in the future.
</source>
        <translation>
1. Vexna hat keine Berechtigung, diesen Ordner zu lesen und zu schreiben. Bitte auf „Autorisieren“ klicken.
2. Es wird empfohlen, den obersten Ordner freizugeben; dann ist künftig keine Freigabe mehr nötig.
</translation>
    </message>
    <message>
        <source>Select files to unarchive</source>
        <translation>Zu entpackende Dateien auswählen</translation>
    </message>
    <message>
        <source>Unarchive</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>FileSystemItem</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
</context>
<context>
    <name>FinderExtensionSupport</name>
    <message>
        <source>%1 must be installed as an extension of GNOME Files, and GNOME Files must be started again once (quit it with &quot;nautilus -q&quot;) before its commands appear.</source>
        <translation>%1 muss als Erweiterung von GNOME Dateien installiert sein, und GNOME Dateien muss einmal neu gestartet werden (mit „nautilus -q“ beenden), bevor die Befehle erscheinen.</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Vexna in the file manager&lt;/h3&gt;&lt;p&gt;To show Vexna&apos;s commands when you right-click files in GNOME Files:&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Install Vexna together with its GNOME Files module. Installed from a package this is done; from a source build run &lt;tt&gt;cmake --install build&lt;/tt&gt; with administrator rights. The module is &lt;tt&gt;%1&lt;/tt&gt;.&lt;/li&gt;&lt;li&gt;Quit GNOME Files so that it loads the module when it starts again: run &lt;tt&gt;nautilus -q&lt;/tt&gt; in a terminal, or log out and in again.&lt;/li&gt;&lt;li&gt;Right-click files or folders: the commands appear as configured in these preferences.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;In Dolphin the same commands are offered under &lt;i&gt;Vexna&lt;/i&gt; in the context menu once Vexna is installed; Dolphin shows all of them, and a command that is disabled here or does not fit the selection does nothing.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Vexna im Dateimanager&lt;/h3&gt;&lt;p&gt;So erscheinen die Befehle von Vexna, wenn Sie in GNOME Dateien mit der rechten Maustaste auf Dateien klicken:&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Vexna zusammen mit seinem Modul für GNOME Dateien installieren. Bei einer Installation aus einem Paket ist das bereits geschehen; bei einem selbst gebauten Programm &lt;tt&gt;cmake --install build&lt;/tt&gt; mit Administratorrechten ausführen. Das Modul ist &lt;tt&gt;%1&lt;/tt&gt;.&lt;/li&gt;&lt;li&gt;GNOME Dateien beenden, damit es das Modul beim nächsten Start lädt: &lt;tt&gt;nautilus -q&lt;/tt&gt; in einem Terminal ausführen oder sich ab- und wieder anmelden.&lt;/li&gt;&lt;li&gt;Mit der rechten Maustaste auf Dateien oder Ordner klicken: Die Befehle erscheinen so, wie sie in diesen Einstellungen festgelegt sind.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;In Dolphin stehen dieselben Befehle nach der Installation im Kontextmenü unter &lt;i&gt;Vexna&lt;/i&gt;; Dolphin zeigt immer alle an, und ein Befehl, der hier ausgeschaltet ist oder nicht zur Auswahl passt, bewirkt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>File manager integration</source>
        <translation>Einbindung in den Dateimanager</translation>
    </message>
    <message>
        <source>Check Finder extension</source>
        <translation>Dateimanager-Erweiterung prüfen</translation>
    </message>
    <message>
        <source>Open System Preferences</source>
        <translation>Systemeinstellungen öffnen</translation>
    </message>
</context>
<context>
    <name>FinderRulesModel</name>
    <message>
        <source>Enable</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation>Hauptmenü</translation>
    </message>
</context>
<context>
    <name>FinderSync</name>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>Decompress to the current folder</source>
        <translation>In den aktuellen Ordner entpacken</translation>
    </message>
    <message>
        <source>Decompress to a separate folder</source>
        <translation>In einen eigenen Ordner entpacken</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Fast archive to </source>
        <translation>Schnell archivieren nach </translation>
    </message>
    <message>
        <source>Compressed to </source>
        <translation>Komprimieren nach </translation>
    </message>
    <message>
        <source>Custom Compression</source>
        <translation>Komprimieren mit Optionen</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open Archive...</source>
        <translation>Archiv öffnen …</translation>
    </message>
    <message>
        <source>Unarchive to Current Folder...</source>
        <translation>In den aktuellen Ordner entpacken …</translation>
    </message>
    <message>
        <source>Unarchive to Desktop...</source>
        <translation>Auf den Schreibtisch entpacken …</translation>
    </message>
    <message>
        <source>Unarchive to...</source>
        <translation>Entpacken nach …</translation>
    </message>
    <message>
        <source>Compress Files...</source>
        <translation>Dateien komprimieren …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen …</translation>
    </message>
</context>
<context>
    <name>NSPanels</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>NotWritableView</name>
    <message>
        <source>Vexna can not write to the destination folder. Where do you want to extract the archive?</source>
        <translation>Vexna kann nicht in den Zielordner schreiben. Wohin soll das Archiv entpackt werden?</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Extract elsewhere...</source>
        <translation>Woandershin entpacken …</translation>
    </message>
    <message>
        <source>Extract to Desktop</source>
        <translation>Auf den Schreibtisch entpacken</translation>
    </message>
</context>
<context>
    <name>OpenErrorView</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PanelExtra</name>
    <message>
        <source>Save As:</source>
        <translation>Sichern als:</translation>
    </message>
    <message>
        <source>Where:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Encrypt with password</source>
        <translation>Mit Passwort verschlüsseln</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort zeigen</translation>
    </message>
    <message>
        <source>Encrypt file names</source>
        <translation>Dateinamen verschlüsseln</translation>
    </message>
    <message>
        <source>Solid archive</source>
        <translation>Solides Archiv</translation>
    </message>
    <message>
        <source>What is a solid archive?</source>
        <translation>Was ist ein solides Archiv?</translation>
    </message>
    <message>
        <source>Split to volumes (MB)</source>
        <translation>In Teilarchive aufteilen (MB)</translation>
    </message>
</context>
<context>
    <name>PasswordView</name>
    <message>
        <source>Encoding:</source>
        <translation>Kodierung:</translation>
    </message>
    <message>
        <source>Apply to all</source>
        <translation>Für alle übernehmen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Vexna Preferences</source>
        <translation>Vexna-Einstellungen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Extraction</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>Extract archives to:</source>
        <translation>Archive entpacken nach:</translation>
    </message>
    <message>
        <source>Create a folder:</source>
        <translation>Ordner anlegen:</translation>
    </message>
    <message>
        <source>Only when the archive holds more than one item</source>
        <translation>Nur wenn das Archiv mehr als ein Objekt enthält</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>Change the date of a single extracted item</source>
        <translation>Datum eines einzelnen entpackten Objekts ändern</translation>
    </message>
    <message>
        <source>Date of a created folder:</source>
        <translation>Datum eines angelegten Ordners:</translation>
    </message>
    <message>
        <source>Time of extraction</source>
        <translation>Zeitpunkt des Entpackens</translation>
    </message>
    <message>
        <source>Date of the archive</source>
        <translation>Datum des Archivs</translation>
    </message>
    <message>
        <source>File name encoding:</source>
        <translation>Kodierung der Dateinamen:</translation>
    </message>
    <message>
        <source>Trust a detected encoding from:</source>
        <translation>Erkannter Kodierung vertrauen ab:</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>When an archive is opened:</source>
        <translation>Beim Öffnen eines Archivs:</translation>
    </message>
    <message>
        <source>Show its contents</source>
        <translation>Inhalt anzeigen</translation>
    </message>
    <message>
        <source>Extract it</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>After extraction:</source>
        <translation>Nach dem Entpacken:</translation>
    </message>
    <message>
        <source>Open the extracted item</source>
        <translation>Entpacktes Objekt öffnen</translation>
    </message>
    <message>
        <source>Move the archive to the Trash</source>
        <translation>Archiv in den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>Compression level:</source>
        <translation>Kompressionsstufe:</translation>
    </message>
    <message>
        <source>Fastest</source>
        <translation>Am schnellsten</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximal</translation>
    </message>
    <message>
        <source>Threads:</source>
        <translation>Threads:</translation>
    </message>
    <message>
        <source>Hidden files:</source>
        <translation>Versteckte Dateien:</translation>
    </message>
    <message>
        <source>Leave out system hidden files (.DS_Store and the like)</source>
        <translation>Versteckte Systemdateien auslassen (.DS_Store und ähnliche)</translation>
    </message>
    <message>
        <source>Disk access:</source>
        <translation>Festplattenzugriff:</translation>
    </message>
    <message>
        <source>Allow access to the whole disk</source>
        <translation>Zugriff auf die ganze Festplatte erlauben</translation>
    </message>
    <message>
        <source>Passwords</source>
        <translation>Passwörter</translation>
    </message>
    <message>
        <source>Keep the passwords I type in the password book</source>
        <translation>Eingegebene Passwörter im Passwortbuch speichern</translation>
    </message>
    <message>
        <source>Password book (passwords you typed for archives are kept here):</source>
        <translation>Passwortbuch (hier werden die für Archive eingegebenen Passwörter aufbewahrt):</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>File Types</source>
        <translation>Dateitypen</translation>
    </message>
    <message>
        <source>Open these kinds of files with Vexna by default:</source>
        <translation>Diese Dateiarten standardmäßig mit Vexna öffnen:</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation>Dateimanager</translation>
    </message>
    <message>
        <source>Commands in the file manager&apos;s context menu:</source>
        <translation>Befehle im Kontextmenü des Dateimanagers:</translation>
    </message>
    <message>
        <source>Show the Vexna icon on the menu items</source>
        <translation>Vexna-Symbol an den Menüeinträgen zeigen</translation>
    </message>
    <message>
        <source>Questions, problems or ideas? We are glad to hear from you.</source>
        <translation>Fragen, Probleme oder Ideen? Wir freuen uns, von Ihnen zu hören.</translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation>Technischer Support</translation>
    </message>
    <message>
        <source>Common Problems</source>
        <translation>Häufige Probleme</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>Same folder as the archive</source>
        <translation>Derselbe Ordner wie das Archiv</translation>
    </message>
    <message>
        <source>Ask every time</source>
        <translation>Jedes Mal fragen</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Gespeichert.</translation>
    </message>
    <message>
        <source>The password book could not be saved: %1</source>
        <translation>Das Passwortbuch konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The password book could not be read: %1</source>
        <translation>Das Passwortbuch konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>File Manager Extension...</source>
        <translation>Dateimanager-Erweiterung …</translation>
    </message>
    <message>
        <source>Show Passwords</source>
        <translation>Passwörter zeigen</translation>
    </message>
    <message>
        <source>The password book holds one password.</source>
        <translation>Das Passwortbuch enthält ein Passwort.</translation>
    </message>
    <message>
        <source>The password book holds %1 passwords.</source>
        <translation>Das Passwortbuch enthält %1 Passwörter.</translation>
    </message>
    <message>
        <source>Vexna&apos;s desktop entry (%1) is not installed, so the system cannot open files with it yet. Install Vexna to make these choices take effect.</source>
        <translation>Der Desktop-Eintrag von Vexna (%1) ist nicht installiert, daher kann das System noch keine Dateien damit öffnen. Installieren Sie Vexna, damit diese Einstellungen wirksam werden.</translation>
    </message>
</context>
<context>
    <name>PreviewView</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
</context>
<context>
    <name>PreviewWindow</name>
    <message>
        <source>Vexna</source>
        <translation>Vexna</translation>
    </message>
    <message>
        <source>Add files to the archive</source>
        <translation>Dateien zum Archiv hinzufügen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Extract the selected items to a folder</source>
        <translation>Ausgewählte Objekte in einen Ordner entpacken</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Entpacken</translation>
    </message>
    <message>
        <source>Extract the whole archive</source>
        <translation>Das ganze Archiv entpacken</translation>
    </message>
    <message>
        <source>Extract All</source>
        <translation>Alles entpacken</translation>
    </message>
    <message>
        <source>Delete the selected items from the archive</source>
        <translation>Ausgewählte Objekte aus dem Archiv löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Remove system hidden files from the archive</source>
        <translation>Versteckte Systemdateien aus dem Archiv entfernen</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Bereinigen</translation>
    </message>
    <message>
        <source>Show only one kind of file</source>
        <translation>Nur eine Dateiart anzeigen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Select one file to preview it</source>
        <translation>Eine Datei auswählen, um sie in der Vorschau zu sehen</translation>
    </message>
    <message>
        <source>Show the file in a separate preview window</source>
        <translation>Die Datei in einem eigenen Vorschaufenster zeigen</translation>
    </message>
    <message>
        <source>Quick Look</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Show or hide the preview</source>
        <translation>Vorschau ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>PreviewWindowController</name>
    <message>
        <source>Warm reminder</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>You can only extract files from the same package at a time.</source>
        <translation>Es können nur Dateien aus demselben Archiv gleichzeitig entpackt werden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Aichive size: %@,a total of %d folders</source>
        <translation>Archivgröße: %@, insgesamt %d Ordner</translation>
    </message>
    <message>
        <source>Aichive size: %@,a total of %d files and %d folders</source>
        <translation>Archivgröße: %@, insgesamt %d Dateien und %d Ordner</translation>
    </message>
    <message>
        <source>Aichive size: %@,a total of %d files</source>
        <translation>Archivgröße: %@, insgesamt %d Dateien</translation>
    </message>
    <message>
        <source>including %d system hidden files</source>
        <translation>davon %d versteckte Systemdateien</translation>
    </message>
    <message>
        <source>Selected %d files and %d folders</source>
        <translation>%d Dateien und %d Ordner ausgewählt</translation>
    </message>
    <message>
        <source>Selected %d files</source>
        <translation>%d Dateien ausgewählt</translation>
    </message>
    <message>
        <source>Selected %d folders</source>
        <translation>%d Ordner ausgewählt</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Authorization</source>
        <translation>Autorisieren</translation>
    </message>
</context>
<context>
    <name>SharedHelpers</name>
    <message>
        <source>bytes</source>
        <translation>Byte</translation>
    </message>
    <message>
        <source>Zero bytes</source>
        <translation>Null Byte</translation>
    </message>
    <message>
        <source> hours </source>
        <translation> Stunden </translation>
    </message>
    <message>
        <source> minutes </source>
        <translation> Minuten </translation>
    </message>
    <message>
        <source> seconds </source>
        <translation> Sekunden </translation>
    </message>
</context>
<context>
    <name>TextViewWithPlaceHolder</name>
    <message>
        <source>One password per line</source>
        <translation>Ein Passwort pro Zeile</translation>
    </message>
</context>
<context>
    <name>WaitView</name>
    <message>
        <source>Waiting:</source>
        <translation>Wartet:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>The Trash folder cannot be created.</source>
        <translation>Der Papierkorb-Ordner kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The item does not exist.</source>
        <translation>Das Objekt existiert nicht.</translation>
    </message>
    <message>
        <source>The item could not be moved to the Trash.</source>
        <translation>Das Objekt konnte nicht in den Papierkorb verschoben werden.</translation>
    </message>
</context>
</TS>
