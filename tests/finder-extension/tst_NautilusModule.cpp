// The GNOME Files module, loaded the way the file manager loads its
// extensions, asking a real vexna-finder-extension (started by D-Bus
// activation) for menus and sending a picked item to a running application.
// GLib headers come first: Qt's keywords would clash with them.
#include <gio/gio.h>
#include <gmodule.h>
#include <nautilus-extension.h>

#include "VexnaConfig.h"
#include "channel/FinderMenuRule.h"
#include "channel/SharedKeys.h"
#include "platform/DistributedNotificationCenter.h"
#include "platform/Settings.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

// A file as the file manager hands it to extensions.
struct TestFileInfo {
    // The GObject header must stay the first member: G_DEFINE_TYPE and the plain pointer cast in
    // info_of both rely on a TestFileInfo starting with its parent instance.
    GObject parent_instance;
    // Owned reference, set by whoever creates the object right after g_object_new (itemsFor,
    // remoteItemsGetNothing) and released in finalize; every interface function below reads only
    // this field.
    GFile *location;
};
struct TestFileInfoClass {
    GObjectClass parent_class;
};

static void test_file_info_iface_init(NautilusFileInfoInterface *iface);
// Registers TestFileInfo as a plain GObject that also implements the file manager's
// NautilusFileInfo interface, so the module under test accepts it as one of the file manager's own
// files.
G_DEFINE_TYPE_WITH_CODE(TestFileInfo, test_file_info, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(NAUTILUS_TYPE_FILE_INFO, test_file_info_iface_init))

static TestFileInfo *info_of(NautilusFileInfo *file)
{
    // The cast is only valid for objects created from test_file_info_get_type; the interface
    // functions are only ever installed on that type.
    return reinterpret_cast<TestFileInfo *>(file);
}

static void test_file_info_finalize(GObject *object)
{
    // g_clear_object also copes with a location that was never set, then finalize chains up to
    // GObject.
    g_clear_object(&reinterpret_cast<TestFileInfo *>(object)->location);
    G_OBJECT_CLASS(test_file_info_parent_class)->finalize(object);
}
static void test_file_info_class_init(TestFileInfoClass *klass)
{
    G_OBJECT_CLASS(klass)->finalize = test_file_info_finalize;
}
static void test_file_info_init(TestFileInfo *) {}

static gboolean fi_is_gone(NautilusFileInfo *f)
{
    // Asks the file system on every call, so a file deleted after the object was made reports as
    // gone.
    return !g_file_query_exists(info_of(f)->location, nullptr);
}
static char *fi_get_name(NautilusFileInfo *f)
{
    // Like the other string getters, returns a newly allocated string that the caller frees with
    // g_free.
    return g_file_get_basename(info_of(f)->location);
}
static char *fi_get_uri(NautilusFileInfo *f)
{
    return g_file_get_uri(info_of(f)->location);
}
static char *fi_get_parent_uri(NautilusFileInfo *f)
{
    GFile *parent = g_file_get_parent(info_of(f)->location);
    // The root has no parent, so an empty string stands in; callers always get something they can
    // g_free.
    char *uri = parent ? g_file_get_uri(parent) : g_strdup("");
    g_clear_object(&parent);
    return uri;
}
static char *fi_get_uri_scheme(NautilusFileInfo *f)
{
    return g_file_get_uri_scheme(info_of(f)->location);
}
static GFileType fi_get_file_type(NautilusFileInfo *f)
{
    return g_file_query_file_type(info_of(f)->location, G_FILE_QUERY_INFO_NONE, nullptr);
}
static gboolean fi_is_directory(NautilusFileInfo *f)
{
    return fi_get_file_type(f) == G_FILE_TYPE_DIRECTORY;
}
static char *fi_get_mime_type(NautilusFileInfo *f)
{
    char *name = fi_get_name(f);
    // Directories get inode/directory explicitly; other files are guessed from the name alone,
    // with no data, so an empty "a.zip" is still typed as a zip archive.
    char *type = fi_is_directory(f) ? g_strdup("inode/directory")
                                    : g_content_type_guess(name, nullptr, 0, nullptr);
    g_free(name);
    return type;
}
static gboolean fi_is_mime_type(NautilusFileInfo *f, const char *mime)
{
    char *type = fi_get_mime_type(f);
    // g_content_type_is_a also accepts subtypes of mime, not only an exact match.
    const gboolean is = g_content_type_is_a(type, mime);
    g_free(type);
    return is;
}
static GFile *fi_get_location(NautilusFileInfo *f)
{
    // Returns a new reference; the caller unrefs it.
    return G_FILE(g_object_ref(info_of(f)->location));
}
static GFile *fi_get_parent_location(NautilusFileInfo *f)
{
    // Returns NULL for the root of a file system.
    return g_file_get_parent(info_of(f)->location);
}
// The remaining interface slots are inert: emblems and extension attributes are dropped, there is
// no parent info or mount, and every file reports as writable.
static void fi_add_emblem(NautilusFileInfo *, const char *) {}
static char *fi_get_string_attribute(NautilusFileInfo *, const char *)
{
    return nullptr;
}
static void fi_add_string_attribute(NautilusFileInfo *, const char *, const char *) {}
static void fi_invalidate(NautilusFileInfo *) {}
static NautilusFileInfo *fi_get_parent_info(NautilusFileInfo *)
{
    return nullptr;
}
static GMount *fi_get_mount(NautilusFileInfo *)
{
    return nullptr;
}
static gboolean fi_can_write(NautilusFileInfo *)
{
    return TRUE;
}

// Fills every slot of the interface that the module may call; the activation URI reuses get_uri,
// since these are plain local or remote files.
static void test_file_info_iface_init(NautilusFileInfoInterface *iface)
{
    iface->is_gone = fi_is_gone;
    iface->get_name = fi_get_name;
    iface->get_uri = fi_get_uri;
    iface->get_parent_uri = fi_get_parent_uri;
    iface->get_uri_scheme = fi_get_uri_scheme;
    iface->get_mime_type = fi_get_mime_type;
    iface->is_mime_type = fi_is_mime_type;
    iface->is_directory = fi_is_directory;
    iface->add_emblem = fi_add_emblem;
    iface->get_string_attribute = fi_get_string_attribute;
    iface->add_string_attribute = fi_add_string_attribute;
    iface->invalidate_extension_info = fi_invalidate;
    iface->get_activation_uri = fi_get_uri;
    iface->get_file_type = fi_get_file_type;
    iface->get_location = fi_get_location;
    iface->get_parent_location = fi_get_parent_location;
    iface->get_parent_info = fi_get_parent_info;
    iface->get_mount = fi_get_mount;
    iface->can_write = fi_can_write;
}

// The file manager's own module object: a GTypeModule whose load() opens the
// library and calls its initialize function.
using InitializeFunc = void (*)(GTypeModule *);
using ListTypesFunc = void (*)(const GType **, int *);
// Mirrors the file manager's module object: a GTypeModule subclass whose load hook hands itself to
// the library's initialize function.
struct TestModule {
    GTypeModule parent_instance;
};
struct TestModuleClass {
    GTypeModuleClass parent_class;
};
G_DEFINE_TYPE(TestModule, test_module, G_TYPE_TYPE_MODULE)
static InitializeFunc s_initialize = nullptr;
static gboolean test_module_load(GTypeModule *module)
{
    // initialize registers the library's types against this GTypeModule; load then reports success
    // unconditionally.
    s_initialize(module);
    return TRUE;
}
// Unload does nothing, so the library stays mapped and its registered types stay usable after
// g_type_module_unuse.
static void test_module_unload(GTypeModule *) {}
static void test_module_class_init(TestModuleClass *klass)
{
    G_TYPE_MODULE_CLASS(klass)->load = test_module_load;
    G_TYPE_MODULE_CLASS(klass)->unload = test_module_unload;
}
static void test_module_init(TestModule *) {}

namespace
{

// Bus name the extension is activated under; cleanup looks up its process by this name.
const QString kExtensionId = QStringLiteral(VEXNA_EXTENSION_ID);
const QString kAppId = QStringLiteral(VEXNA_BUNDLE_ID);

// "T:label" top-level item, "P:label" submenu parent, "S:label" submenu item.
QStringList describe(GList *items)
{
    QStringList out;
    for (GList *l = items; l; l = l->next) {
        char *label = nullptr;
        NautilusMenu *menu = nullptr;
        // g_object_get hands out a copy of the label and a reference to the submenu; both are
        // released below.
        g_object_get(l->data, "label", &label, "menu", &menu, nullptr);
        // An item with a submenu becomes "P:", anything else "T:"; for example the submenu row
        // yields "P:Vexna" followed by its children as "S:" lines.
        out << (menu ? QStringLiteral("P:") : QStringLiteral("T:")) + QString::fromUtf8(label);
        g_free(label);
        if (menu) {
            // The returned list holds item references and is freed with
            // nautilus_menu_item_list_free.
            GList *children = nautilus_menu_get_items(menu);
            for (GList *c = children; c; c = c->next) {
                char *childLabel = nullptr;
                g_object_get(c->data, "label", &childLabel, nullptr);
                out << QStringLiteral("S:") + QString::fromUtf8(childLabel);
                g_free(childLabel);
            }
            nautilus_menu_item_list_free(children);
            // Drops the reference taken by g_object_get; the item keeps its own.
            g_object_unref(menu);
        }
    }
    return out;
}

} // namespace

class tst_NautilusModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noExtensionNoItems();
    void activatedOnFirstMenu();
    void menus_data();
    void menus();
    void iconsFollowTheFlag();
    void remoteItemsGetNothing();
    void pickedItemReachesTheApplication();

private:
    // Wraps each path in a TestFileInfo and asks the provider for its items; the caller owns the
    // returned list.
    GList *itemsFor(const QStringList &paths);
    // Every JSON-lines entry the test receiver has written so far, oldest first.
    QList<QJsonObject> record() const;

    // Temporary home for the config directory and the record file; it is removed when the test
    // object is destroyed.
    QTemporaryDir m_home;
    PrivateBus m_bus;
    QString m_recordPath;
    GModule *m_library = nullptr;
    // The menu provider created from the library's only exported type; all menu tests go through
    // it.
    GObject *m_provider = nullptr;
    std::unique_ptr<SharedSettings> m_shared;
};

void tst_NautilusModule::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_recordPath = m_home.filePath("record.jsonl");
    // Keeps the shared settings under the temporary home instead of the user's real configuration.
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    // The receiver appends one JSON object per line to this file; record() reads it back.
    qputenv("VEXNA_TEST_RECORD", m_recordPath.toUtf8());
    QVERIFY(m_bus.start());
    // Before GIO opens its session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());

    m_shared = SharedSettings::openSuite(VEXNA_APP_GROUP_ID);
    // The module builds menus from the stored rules, so the default rules must exist before the
    // first request.
    QVERIFY(FinderMenuRule::seedDefaultRulesIfMissing(*m_shared));

    // LOCAL keeps the library's symbols out of the global namespace; LAZY resolves them on first
    // call.
    m_library = g_module_open(VEXNA_NAUTILUS_MODULE,
                              GModuleFlags(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
    QVERIFY2(m_library, g_module_error());
    gpointer initialize = nullptr, shutdown = nullptr, listTypes = nullptr;
    // The three entry points the file manager looks up must all be exported, even though only
    // initialize and list_types are called here.
    QVERIFY(g_module_symbol(m_library, "nautilus_module_initialize", &initialize));
    QVERIFY(g_module_symbol(m_library, "nautilus_module_shutdown", &shutdown));
    QVERIFY(g_module_symbol(m_library, "nautilus_module_list_types", &listTypes));
    // Stored before g_type_module_use, which calls it through test_module_load.
    s_initialize = reinterpret_cast<InitializeFunc>(initialize);
    auto *module = G_TYPE_MODULE(g_object_new(test_module_get_type(), nullptr));
    // g_type_module_use runs test_module_load, so the library registers its types here.
    QVERIFY(g_type_module_use(module));
    const GType *types = nullptr;
    int count = 0;
    // list_types fills in the library's array of types and its length; exactly one type, the menu
    // provider, is expected.
    reinterpret_cast<ListTypesFunc>(listTypes)(&types, &count);
    QCOMPARE(count, 1);
    // Instantiated while the module is in use; the type stays valid afterwards because unload is a
    // no-op.
    m_provider = G_OBJECT(g_object_new(types[0], nullptr));
    g_type_module_unuse(module);
    QVERIFY(NAUTILUS_IS_MENU_PROVIDER(m_provider));
}

void tst_NautilusModule::cleanupTestCase()
{
    // Stops a receiver still running if pickedItemReachesTheApplication ended early, before its
    // own quit notification.
    DistributedNotificationCenter(m_bus.connection()).postNotificationName("quitTestReceiver");
    // The extension lingers while idle; end the one this test had started.
    QDBusReply<uint> pid = m_bus.connection().interface()->servicePid(kExtensionId);
    // The reply is invalid or zero when no extension was ever started, in which case there is
    // nothing to end.
    if (pid.isValid() && pid.value() > 0)
        ::kill(pid_t(pid.value()), SIGTERM);
    if (m_provider)
        g_object_unref(m_provider);
}

GList *tst_NautilusModule::itemsFor(const QStringList &paths)
{
    GList *files = nullptr;
    for (const QString &path : paths) {
        auto *info = static_cast<TestFileInfo *>(g_object_new(test_file_info_get_type(), nullptr));
        // The TestFileInfo takes over the GFile reference and drops it in finalize.
        info->location = g_file_new_for_path(path.toUtf8().constData());
        files = g_list_append(files, info);
    }
    // The provider only reads the list during the call, so the list and its objects can be
    // released right afterwards; the returned items are separate objects.
    GList *items = nautilus_menu_provider_get_file_items(NAUTILUS_MENU_PROVIDER(m_provider), files);
    g_list_free_full(files, g_object_unref);
    return items;
}

QList<QJsonObject> tst_NautilusModule::record() const
{
    QList<QJsonObject> entries;
    QFile file(m_recordPath);
    // A record file that does not exist yet gives an empty list, which the polling loops treat as
    // "not yet".
    if (file.open(QIODevice::ReadOnly)) {
        // Splitting on newlines leaves an empty piece after the final newline; it is skipped
        // rather than parsed as an empty object.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                entries << QJsonDocument::fromJson(line).object();
        }
    }
    return entries;
}

// Runs first, before any activation file for the extension is registered on the private bus, so
// the provider has to give up and return no items.
void tst_NautilusModule::noExtensionNoItems()
{
    QTemporaryDir dir;
    QFile(dir.filePath("a.zip")).open(QIODevice::WriteOnly);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(itemsFor({dir.filePath("a.zip")}), nullptr);
    // Giving up must stay within three seconds, so a missing extension does not freeze the file
    // manager's context menu.
    QVERIFY(clock.elapsed() < 3000);
}

void tst_NautilusModule::activatedOnFirstMenu()
{
    // Registers the executable as the activatable owner of the extension name; from here on a menu
    // request starts it.
    QVERIFY(m_bus.addService(kExtensionId, VEXNA_BUILD_BIN "/vexna-finder-extension"));
    QTemporaryDir dir;
    QFile(dir.filePath("a.zip")).open(QIODevice::WriteOnly);
    // The first menu starts the extension; on a loaded machine it may come
    // up only after the module stopped waiting, which leaves that menu empty.
    GList *items = itemsFor({dir.filePath("a.zip")});
    // Only the side effect matters: the request must make the bus start the extension, whatever
    // the menu holds.
    nautilus_menu_item_list_free(items);
    QVERIFY(m_bus.waitForName(kExtensionId));
}

void tst_NautilusModule::menus_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QList<int>>("inSubmenu"); // rule rows moved into the submenu
    QTest::addColumn<QStringList>("expected");
    // A single zip offers both decompress items and Preview; the quoted file name keeps its space.
    QTest::newRow("zip") << QStringList{"a b.zip"} << QStringList{"a b.zip"} << QList<int>{}
                         << QStringList{"T:Decompress to the current folder",
                                        "T:Decompress to a separate folder",
                                        "T:Preview \"a b.zip\""};
    // Photos.zip already exists next to the Photos folder, so both compress items name "Photos
    // 2.zip"; a folder gets no decompress items.
    QTest::newRow("folder") << QStringList{"Photos/", "Photos.zip"} << QStringList{"Photos"}
                            << QList<int>{}
                            << QStringList{"T:Fast archive to \"Photos 2.zip\"",
                                           "T:Compressed to \"Photos 2.zip\"",
                                           "T:Custom Compression"};
    // Rows 3 (Fast archive) and 5 (Custom Compression) move under the "Vexna" parent, which comes
    // after the items left at the top level.
    QTest::newRow("submenu") << QStringList{"Photos/"} << QStringList{"Photos"} << QList<int>{3, 5}
                             << QStringList{"T:Compressed to \"Photos.zip\"", "P:Vexna",
                                            "S:Fast archive to \"Photos.zip\"",
                                            "S:Custom Compression"};
    // Two selected archives get the default name "Archive.zip" and no Preview item; rows 0 and 1
    // put both decompress items in the submenu.
    QTest::newRow("two archives") << QStringList{"a.zip", "b.rar"} << QStringList{"a.zip", "b.rar"}
                                  << QList<int>{0, 1}
                                  << QStringList{"T:Fast archive to \"Archive.zip\"",
                                                 "T:Compressed to \"Archive.zip\"",
                                                 "T:Custom Compression",
                                                 "P:Vexna",
                                                 "S:Decompress to the current folder",
                                                 "S:Decompress to a separate folder"};
}

void tst_NautilusModule::menus()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(QList<int>, inSubmenu);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    for (const QString &name : files) {
        // A trailing slash marks a folder; it is created without the slash, next to any plain
        // files of the same row.
        if (name.endsWith('/'))
            QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
        else
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
    }
    // Starts from the default rules for each row, so submenu moves from an earlier row do not
    // carry over.
    QList<FinderMenuRule> rules = FinderMenuRule::defaultRules();
    for (int row : inSubmenu)
        rules[row].MainMenu = false;
    // Written to the shared store that the extension reads when it builds the next menu.
    FinderMenuRule::writeRules(*m_shared, rules);
    QStringList paths;
    for (const QString &name : selected)
        paths << dir.filePath(name);
    GList *items = itemsFor(paths);
    QCOMPARE(describe(items), expected);
    nautilus_menu_item_list_free(items);
}

void tst_NautilusModule::iconsFollowTheFlag()
{
    QTemporaryDir dir;
    QVERIFY(QFile(dir.filePath("a.txt")).open(QIODevice::WriteOnly));
    QList<FinderMenuRule> rules = FinderMenuRule::defaultRules();
    // Moving Custom Compression into the submenu makes the menu for a text file hold a parent item
    // too, so parent items are checked for icons as well.
    rules[5].MainMenu = false;
    FinderMenuRule::writeRules(*m_shared, rules);
    for (const bool on : {true, false}) {
        // The flag is stored as an integer, 1 or 0, not as a bool.
        m_shared->setValue(SharedKeys::enableIconForFinderSync, on ? 1 : 0);
        // Written to the file at once, so the extension in its own process sees the new value on
        // the next request.
        m_shared->synchronize();
        GList *items = itemsFor({dir.filePath("a.txt")});
        QCOMPARE(g_list_length(items), 3u); // two items and the parent
        for (GList *l = items; l; l = l->next) {
            char *icon = nullptr;
            g_object_get(l->data, "icon", &icon, nullptr);
            // With the flag on every top-level item, parent included, carries the application id
            // as icon name; with it off none has an icon. Submenu children are not examined.
            QCOMPARE(QString::fromUtf8(icon), on ? kAppId : QString());
            g_free(icon);
        }
        nautilus_menu_item_list_free(items);
    }
}

void tst_NautilusModule::remoteItemsGetNothing()
{
    GList *files = nullptr;
    auto *info = static_cast<TestFileInfo *>(g_object_new(test_file_info_get_type(), nullptr));
    // A non-local sftp URI: the provider must return no items for it.
    info->location = g_file_new_for_uri("sftp://example.org/a.zip");
    files = g_list_append(files, info);
    GList *items = nautilus_menu_provider_get_file_items(NAUTILUS_MENU_PROVIDER(m_provider), files);
    g_list_free_full(files, g_object_unref);
    QCOMPARE(items, nullptr);
}

void tst_NautilusModule::pickedItemReachesTheApplication()
{
    // The earlier tests left changed rules behind; the defaults make Fast archive a top-level item
    // again.
    FinderMenuRule::writeRules(*m_shared, FinderMenuRule::defaultRules());
    QProcess receiver;
    receiver.setProcessEnvironment(m_bus.environment());
    receiver.setProcessChannelMode(QProcess::ForwardedChannels);
    receiver.start(VEXNA_TEST_RECEIVER, {});
    // Waiting for the receiver to own the application's bus name ensures the activated item has
    // someone to deliver to.
    QVERIFY(m_bus.waitForName(kAppId));

    QTemporaryDir dir;
    // The pipe and the accented letters check that the path reaches the application unaltered; the
    // assertions below compare it exactly.
    const QString folder = dir.filePath(QString::fromUtf8("Fotos | été"));
    QVERIFY(QDir().mkpath(folder));
    GList *items = itemsFor({folder});
    NautilusMenuItem *fast = nullptr;
    for (GList *l = items; l; l = l->next) {
        char *name = nullptr;
        g_object_get(l->data, "name", &name, nullptr);
        // Item names end in the action id; copyCompressToZip is the Fast archive item.
        if (QString::fromUtf8(name).endsWith("copyCompressToZip"))
            fast = NAUTILUS_MENU_ITEM(l->data);
        g_free(name);
    }
    QVERIFY(fast);
    nautilus_menu_item_activate(fast);
    nautilus_menu_item_list_free(items);

    QJsonObject seen;
    // Polls the record for up to ten seconds, since delivery passes through the extension and the
    // bus; the last compressSelectedFiles entry wins.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QJsonObject &entry : record()) {
                if (entry.value("event") == "compressSelectedFiles")
                    seen = entry;
            }
            return !seen.isEmpty();
        }(),
        10000);
    QCOMPARE(seen.value("zip").toArray(), QJsonArray{folder});
    // Fast archive is the compress action that sends copyCompression as true, with the target
    // named after the folder plus ".zip".
    QCOMPARE(seen.value("copyCompression").toBool(), true);
    QCOMPARE(seen.value("directCompressionFile").toString(), folder + ".zip");

    DistributedNotificationCenter(m_bus.connection()).postNotificationName("quitTestReceiver");
    QVERIFY(receiver.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(tst_NautilusModule)
#include "tst_NautilusModule.moc"
