<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Enter password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume size,Only enter digit</source>
        <translation>Volume size, digits only</translation>
    </message>
    <message>
        <source>Open Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archives (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveController</name>
    <message>
        <source>The contents of the file &quot;%1&quot; can not be extracted with this program.</source>
        <translation>The contents of the file &quot;%1&quot; cannot be extracted with this program.</translation>
    </message>
    <message>
        <source>There was a problem while reading the contents of the file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem while extracting the contents of the file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not extract the resource fork for the file &quot;%1&quot; from the archive &quot;%2&quot;:
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not extract the file &quot;%1&quot; from the archive &quot;%2&quot;: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveError</name>
    <message>
        <source>No error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive file could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not an archive of a known format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive is damaged or incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data does not match its checksum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive uses a feature that is not supported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is encrypted and no password was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is incorrect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive&apos;s file names are encrypted and the password is missing or incorrect.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The operation was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry&apos;s path would place it outside the destination folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry is a link that points outside the destination folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry would be written through a symbolic link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The entry is a device, pipe or socket, which is never extracted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No character encoding was chosen for a file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 7-Zip program could not be run or failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination folder cannot be created or written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchivePasswordPrompt</name>
    <message>
        <source>Please enter the archive &quot;%1&quot; password:</source>
        <translation>Please enter the password of the archive &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveTaskView</name>
    <message>
        <source>Waiting:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (+%2 more)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing to extract &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to supply a password to open the archive &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveTreeModel</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yestoday</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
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
1. %@ does not have permission to read and write this folder. Please click &quot;Authorization&quot;.
2. It is recommended to authorize the root folder, so that no authorization is needed in the future.
</translation>
    </message>
</context>
<context>
    <name>CSFileTypeList</name>
    <message>
        <source>
Setting %1 as the default app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

To set %1 to be the default application for a file type:

1. Use the &quot;File -&gt; Get Info&quot; menu in the Finder on a file of that type.
2. Use &quot;Open with...&quot; to select %1.
3. Click &quot;Change All...&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSFileTypeListSource</name>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extensions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompressionWorkflow</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vexna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vexna cannot write the archive into this folder. Where do you want to put it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elsewhere...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vexna was not permitted to read some of the files. The compression has been cancelled. Allow access to the whole disk in the preferences and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume size,Only enter digit</source>
        <translation>Volume size, digits only</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please choose a name and an existing folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists. Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password could not be kept in the keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressing &quot;%1&quot; to &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressing %1 items to &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressing &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When compressing to a zip file, the encrypted password can only be English letters, English symbols or numbers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The compression password could not be read from the keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was compressed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Please click &quot;Authorization&quot;. no authorization needed in the future.
</source>
        <translation>
Please click &quot;Authorization&quot;. No authorization will be needed in the future.
</translation>
    </message>
    <message>
        <source>The archive could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7-Zip ended with exit status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File(s) with the same name exists.</source>
        <translation>A file with the same name exists.</translation>
    </message>
    <message>
        <source>A temporary folder will be created for you and opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CredentialStore</name>
    <message>
        <source>The keyring cannot be reached before the application has started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The keyring failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password book in the keyring is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The keyring cannot be reached: there is no session bus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No keyring is running (GNOME Keyring, KWallet or another Secret Service).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DecompressProgressView</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncodingPopUp</name>
    <message>
        <source>Detect automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default encoding</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncodingTable</name>
    <message>
        <source>Western (ASCII)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (EUC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unicode (UTF-8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western (ISO Latin 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (Shift JIS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (ISO Latin 2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western (Windows Latin 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish (Windows Latin 5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (Windows Latin 2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (ISO 2022-JP)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western (Mac OS Roman)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (Mac OS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (Mac OS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Simplified (Mac OS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (Mac OS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish (Mac OS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western (ISO Latin 3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (ISO Latin 4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (ISO 8859-5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (ISO 8859-6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (ISO 8859-7)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew (ISO 8859-8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish (ISO Latin 5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nordic (ISO Latin 6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thai (ISO 8859-11)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baltic (ISO Latin 7)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Celtic (ISO Latin 8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western (ISO Latin 9)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latin-US (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baltic (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Western (DOS Latin 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central European (DOS Latin 2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turkish (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portuguese (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icelandic (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canadian French (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nordic (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Russian (DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greek (DOS Greek 2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thai (Windows, DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese (Windows, DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Simplified (Windows, DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean (Windows, DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Traditional (Windows, DOS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebrew (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baltic (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vietnamese (Windows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Simplified (GB 2312)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Simplified (GBK)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Simplified (GB 18030)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean (ISO 2022-KR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese (ISO 2022-CN)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Traditional (EUC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korean (EUC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyrillic (KOI8-R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Traditional (Big 5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Simplified (HZ GB 2312)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese Traditional (Big 5 HKSCS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ukrainian (KOI8-U)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncodingView</name>
    <message>
        <source>The file names in this archive use an unknown text encoding. Choose the encoding in which the name reads correctly:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorView</name>
    <message>
        <source>Apply to all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExtractionScheduler</name>
    <message>
        <source>Extract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authorization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
1. Vexna does not have permission to read and write this folder. please click &quot;Authorization&quot;. 
2. It is recommended that the authority root directory, no authorization needed in the future.
</source>
        <translation>
1. Vexna does not have permission to read and write this folder. Please click &quot;Authorization&quot;.
2. It is recommended to authorize the root folder, so that no authorization is needed in the future.
</translation>
    </message>
    <message>
        <source>Select files to unarchive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unarchive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSystemItem</name>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FinderExtensionSupport</name>
    <message>
        <source>%1 must be installed as an extension of GNOME Files, and GNOME Files must be started again once (quit it with &quot;nautilus -q&quot;) before its commands appear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h3&gt;Vexna in the file manager&lt;/h3&gt;&lt;p&gt;To show Vexna&apos;s commands when you right-click files in GNOME Files:&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Install Vexna together with its GNOME Files module. Installed from a package this is done; from a source build run &lt;tt&gt;cmake --install build&lt;/tt&gt; with administrator rights. The module is &lt;tt&gt;%1&lt;/tt&gt;.&lt;/li&gt;&lt;li&gt;Quit GNOME Files so that it loads the module when it starts again: run &lt;tt&gt;nautilus -q&lt;/tt&gt; in a terminal, or log out and in again.&lt;/li&gt;&lt;li&gt;Right-click files or folders: the commands appear as configured in these preferences.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;In Dolphin the same commands are offered under &lt;i&gt;Vexna&lt;/i&gt; in the context menu once Vexna is installed; Dolphin shows all of them, and a command that is disabled here or does not fit the selection does nothing.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File manager integration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Finder extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open System Preferences</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FinderRulesModel</name>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FinderSync</name>
    <message>
        <source>Archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decompress to the current folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decompress to a separate folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast archive to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compressed to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Compression</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Archive...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unarchive to Current Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unarchive to Desktop...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unarchive to...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compress Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NSPanels</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotWritableView</name>
    <message>
        <source>Vexna can not write to the destination folder. Where do you want to extract the archive?</source>
        <translation>Vexna cannot write to the destination folder. Where do you want to extract the archive?</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract elsewhere...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract to Desktop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenErrorView</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelExtra</name>
    <message>
        <source>Save As:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypt with password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encrypt file names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What is a solid archive?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split to volumes (MB)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PasswordView</name>
    <message>
        <source>Encoding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Vexna Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extraction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract archives to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only when the archive holds more than one item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the date of a single extracted item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of a created folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of extraction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of the archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name encoding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trust a detected encoding from:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When an archive is opened:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show its contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After extraction:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the extracted item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the archive to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compression level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fastest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threads:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden files:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave out system hidden files (.DS_Store and the like)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk access:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow access to the whole disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passwords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the passwords I type in the password book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password book (passwords you typed for archives are kept here):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open these kinds of files with Vexna by default:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands in the file manager&apos;s context menu:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the Vexna icon on the menu items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions, problems or ideas? We are glad to hear from you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technical Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common Problems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same folder as the archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask every time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password book could not be saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password book could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Manager Extension...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Passwords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password book holds one password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password book holds %1 passwords.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vexna&apos;s desktop entry (%1) is not installed, so the system cannot open files with it yet. Install Vexna to make these choices take effect.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewView</name>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewWindow</name>
    <message>
        <source>Vexna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files to the archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract the selected items to a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract the whole archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected items from the archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove system hidden files from the archive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only one kind of file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select one file to preview it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the file in a separate preview window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Look</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewWindowController</name>
    <message>
        <source>Warm reminder</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>You can only extract files from the same package at a time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aichive size: %@,a total of %d folders</source>
        <translation>Archive size: %@, a total of %d folders</translation>
    </message>
    <message>
        <source>Aichive size: %@,a total of %d files and %d folders</source>
        <translation>Archive size: %@, a total of %d files and %d folders</translation>
    </message>
    <message>
        <source>Aichive size: %@,a total of %d files</source>
        <translation>Archive size: %@, a total of %d files</translation>
    </message>
    <message>
        <source>including %d system hidden files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected %d files and %d folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected %d files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected %d folders</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Authorization</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedHelpers</name>
    <message>
        <source>bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> hours </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> minutes </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> seconds </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextViewWithPlaceHolder</name>
    <message>
        <source>One password per line</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WaitView</name>
    <message>
        <source>Waiting:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>The Trash folder cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item could not be moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
