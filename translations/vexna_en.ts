<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ArchiveError</name>
    <message>
        <source>No error.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The archive file could not be opened.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The archive could not be read.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>A file could not be written.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The file is not an archive of a known format.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The archive is damaged or incomplete.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The data does not match its checksum.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The archive uses a feature that is not supported.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The file is encrypted and no password was given.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The archive's file names are encrypted and the password is missing or incorrect.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The operation was stopped.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The entry's path would place it outside the destination folder.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The entry is a link that points outside the destination folder.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The entry would be written through a symbolic link.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The entry is a device, pipe or socket, which is never extracted.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>No character encoding was chosen for a file name.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The 7-Zip program could not be run or failed.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The destination folder cannot be created or written.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ArchiveTreeModel</name>
    <message>
        <source>Today</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Yestoday</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Date Modified</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>AuthorizationMessage</name>
    <message>
        <source>
1. %@ does not have permission to read and write this folder. please click "Authorization". 
2. It is recommended that the authority root directory, no authorization needed in the future.
</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>CSFileTypeList</name>
    <message>
        <source>
Setting %1 as the default app</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>

To set %1 to be the default application for a file type:

1. Use the "File -&gt; Get Info" menu in the Finder on a file of that type.
2. Use "Open with..." to select %1.
3. Click "Change All..."</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>CSFileTypeListSource</name>
    <message>
        <source>Default</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Extensions</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>CredentialStore</name>
    <message>
        <source>The keyring cannot be reached before the application has started.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The keyring failed.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The password book in the keyring is damaged.</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>EncodingPopUp</name>
    <message>
        <source>Detect automatically</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Default encoding</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>EncodingTable</name>
    <message>
        <source>Western (ASCII)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Japanese (EUC)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Unicode (UTF-8)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Western (ISO Latin 1)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Japanese (Shift JIS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Central European (ISO Latin 2)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cyrillic (Windows)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Western (Windows Latin 1)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Greek (Windows)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Turkish (Windows Latin 5)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Central European (Windows Latin 2)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Japanese (ISO 2022-JP)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Western (Mac OS Roman)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Greek (Mac OS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cyrillic (Mac OS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Simplified (Mac OS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Central European (Mac OS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Turkish (Mac OS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Western (ISO Latin 3)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Central European (ISO Latin 4)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cyrillic (ISO 8859-5)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Arabic (ISO 8859-6)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Greek (ISO 8859-7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Hebrew (ISO 8859-8)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Turkish (ISO Latin 5)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Nordic (ISO Latin 6)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Thai (ISO 8859-11)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Baltic (ISO Latin 7)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Celtic (ISO Latin 8)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Western (ISO Latin 9)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Latin-US (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Greek (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Baltic (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Western (DOS Latin 1)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Central European (DOS Latin 2)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cyrillic (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Turkish (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Portuguese (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Icelandic (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Hebrew (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Canadian French (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Arabic (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Nordic (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Russian (DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Greek (DOS Greek 2)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Thai (Windows, DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Japanese (Windows, DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Simplified (Windows, DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Korean (Windows, DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Traditional (Windows, DOS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Hebrew (Windows)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Arabic (Windows)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Baltic (Windows)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Vietnamese (Windows)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Simplified (GB 2312)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Simplified (GBK)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Simplified (GB 18030)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Korean (ISO 2022-KR)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese (ISO 2022-CN)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Traditional (EUC)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Korean (EUC)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Cyrillic (KOI8-R)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Traditional (Big 5)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Simplified (HZ GB 2312)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chinese Traditional (Big 5 HKSCS)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Ukrainian (KOI8-U)</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>FileSystemItem</name>
    <message>
        <source>Folder</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>FinderSync</name>
    <message>
        <source>Archive</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>NSPanels</name>
    <message>
        <source>OK</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Vexna Preferences</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Extraction</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Extract archives to:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Create a folder:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Only when the archive holds more than one item</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Change the date of a single extracted item</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Date of a created folder:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Time of extraction</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Date of the archive</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File name encoding:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Trust a detected encoding from:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source> %</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>When an archive is opened:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Show its contents</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Extract it</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>After extraction:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open the extracted item</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Move the archive to the Trash</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Compression</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Compression level:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Fastest</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Maximum</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Threads:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Hidden files:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Leave out system hidden files (.DS_Store and the like)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Disk access:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Allow access to the whole disk</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Passwords</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Keep the passwords I type in the password book</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Password book, tried on every encrypted archive:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File Types</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Open these kinds of files with Vexna by default:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Deselect All</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>File Manager</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Commands in the file manager's context menu:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Show the Vexna icon on the menu items</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Questions, problems or ideas? We are glad to hear from you.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Technical Support</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Common Problems</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Tutorial</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Same folder as the archive</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Ask every time</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Select...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Detect automatically</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The file manager integration is not part of this build.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Saved.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The password book could not be saved: %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The password book could not be read: %1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>PreviewView</name>
    <message>
        <source>Open</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TextViewWithPlaceHolder</name>
    <message>
        <source>One password per line</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>The Trash folder cannot be created.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The item does not exist.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>The item could not be moved to the Trash.</source>
        <translation type="unfinished" />
    </message>
</context>
</TS>
