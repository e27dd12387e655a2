/* GNOME Files module of Vexna. It runs inside the file manager's process, so
 * it holds no logic of its own and uses GLib and GIO only: the menu for a
 * selection comes from vexna-finder-extension over D-Bus, and a picked item is
 * sent back to it. When the extension does not answer in time the menu simply
 * has no Vexna items. */
#include "VexnaConfig.h"

#include <gio/gio.h>
#include <nautilus-extension.h>
#include <string.h>

/* These must match FinderExtensionService's interface name and object path. */
#define VEXNA_FINDER_INTERFACE "org.vexna.FinderExtension"
#define VEXNA_FINDER_PATH "/org/vexna/FinderExtension"
/* Covers a D-Bus activation of the extension; beyond that the menu opens
 * without our items rather than keep the file manager waiting. */
#define VEXNA_MENU_TIMEOUT_MS 1500

/* Instance struct of the menu provider; it carries no state of its own. */
typedef struct {
    GObject parent_instance;
} VexnaMenuProvider;

typedef struct {
    GObjectClass parent_class;
} VexnaMenuProviderClass;

/* Set by nautilus_module_initialize. provider_types is the one-element list that
   nautilus_module_list_types hands to the file manager. */
static GType vexna_menu_provider_type = 0;
static GType provider_types[1];

/* What an activated item needs: its action and the selection it was made for. */
typedef struct {
    char *action;
    GList *files;
} VexnaActivation;

/* Destroy notify of the activate handler's closure. It runs when the handler is disconnected, as
   when the item is finalized, and frees the action text and the copied file list. */
static void vexna_activation_free(gpointer data, GClosure *closure)
{
    VexnaActivation *activation = data;
    (void)closure;
    g_free(activation->action);
    nautilus_file_info_list_free(activation->files);
    g_free(activation);
}

/* The selection as URI texts, or NULL when an item is not a local file
 * (remote places are not offered). */
static GVariant *selection_uris(GList *files)
{
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
    /* An empty list yields an empty array; get_file_items returns before calling this with NULL. */
    for (GList *l = files; l != NULL; l = l->next) {
        NautilusFileInfo *file = NAUTILUS_FILE_INFO(l->data);
        char *scheme = nautilus_file_info_get_uri_scheme(file);
        const gboolean local = scheme != NULL && strcmp(scheme, "file") == 0;
        g_free(scheme);
        if (!local || nautilus_file_info_is_gone(file)) {
            /* A single non-local or vanished item voids the whole selection. Clearing the builder
               frees what was already added. */
            g_variant_builder_clear(&builder);
            return NULL;
        }
        char *uri = nautilus_file_info_get_uri(file);
        g_variant_builder_add(&builder, "s", uri);
        g_free(uri);
    }
    /* The returned variant is floating; the callers either consume it through "@as" or sink and
       drop it. */
    return g_variant_builder_end(&builder);
}

static void run_action_done(GObject *source, GAsyncResult *result, gpointer user_data)
{
    GError *error = NULL;
    /* Only errors are logged. The boolean RunAction returns is discarded. */
    GVariant *reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    (void)user_data;
    if (reply != NULL)
        g_variant_unref(reply);
    if (error != NULL) {
        g_debug("Vexna: action not delivered: %s", error->message);
        g_error_free(error);
    }
}

static void item_activated(NautilusMenuItem *item, gpointer user_data)
{
    VexnaActivation *activation = user_data;
    GError *error = NULL;
    GDBusConnection *bus;
    GVariant *uris;
    (void)item;

    /* Uses the file list copied when the menu was built. If an item has since vanished, nothing is
       sent. */
    uris = selection_uris(activation->files);
    if (uris == NULL)
        return;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    if (bus == NULL) {
        /* uris is still floating, so sinking and then unreffing frees it. */
        g_variant_unref(g_variant_ref_sink(uris));
        g_debug("Vexna: no session bus: %s", error->message);
        g_error_free(error);
        return;
    }
    /* The call is asynchronous with a 10 s timeout, so a click does not block the file manager.
       g_variant_new consumes the floating uris. */
    g_dbus_connection_call(bus, VEXNA_EXTENSION_ID, VEXNA_FINDER_PATH, VEXNA_FINDER_INTERFACE,
                           "RunAction", g_variant_new("(s@as)", activation->action, uris),
                           G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 10000, NULL,
                           run_action_done, NULL);
    g_object_unref(bus);
}

static NautilusMenuItem *make_item(const char *action, const char *title, const char *icon,
                                   GList *files)
{
    /* The ids are "VexnaMenuProvider::<action>", and the submenu parent with its empty action
       becomes "VexnaMenuProvider::Vexna". An empty icon name means no icon. */
    char *id = g_strconcat("VexnaMenuProvider::", action[0] != '\0' ? action : "Vexna", NULL);
    NautilusMenuItem *item =
        nautilus_menu_item_new(id, title, NULL, icon != NULL && icon[0] != '\0' ? icon : NULL);
    g_free(id);
    /* Only items with an action get an activate handler. Each handler owns its own copy of the
       file list, freed by vexna_activation_free. */
    if (action[0] != '\0') {
        VexnaActivation *activation = g_new0(VexnaActivation, 1);
        activation->action = g_strdup(action);
        activation->files = nautilus_file_info_list_copy(files);
        g_signal_connect_data(item, "activate", G_CALLBACK(item_activated), activation,
                              vexna_activation_free, 0);
    }
    return item;
}

/* Blocks for at most VEXNA_MENU_TIMEOUT_MS on BuildMenu, then rebuilds the flat list. A top-level
   entry with an empty action opens a new submenu, and later inSubmenu entries go into the latest
   one. Submenu entries before any parent are dropped. */
static GList *vexna_menu_provider_get_file_items(NautilusMenuProvider *provider, GList *files)
{
    GError *error = NULL;
    GDBusConnection *bus;
    GVariant *uris;
    GVariant *reply;
    GVariantIter *entries;
    const char *name;
    const char *title;
    const char *action;
    const char *icon;
    gboolean in_submenu;
    GList *items = NULL;
    NautilusMenu *submenu = NULL;
    (void)provider;

    if (files == NULL)
        return NULL;
    uris = selection_uris(files);
    if (uris == NULL)
        return NULL;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    if (bus == NULL) {
        g_variant_unref(g_variant_ref_sink(uris));
        g_debug("Vexna: no session bus: %s", error->message);
        g_error_free(error);
        return NULL;
    }
    /* The reply must have type (a(ssssb)); a mismatch comes back as an error and yields no items. */
    reply = g_dbus_connection_call_sync(
        bus, VEXNA_EXTENSION_ID, VEXNA_FINDER_PATH, VEXNA_FINDER_INTERFACE, "BuildMenu",
        g_variant_new("(@as)", uris), G_VARIANT_TYPE("(a(ssssb))"), G_DBUS_CALL_FLAGS_NONE,
        VEXNA_MENU_TIMEOUT_MS, NULL, &error);
    g_object_unref(bus);
    if (reply == NULL) {
        g_debug("Vexna: no menu from the extension: %s", error->message);
        g_error_free(error);
        return NULL;
    }

    /* The &s strings are borrowed from reply and stay valid until reply is unreffed after the
       loop. */
    g_variant_get(reply, "(a(ssssb))", &entries);
    while (
        g_variant_iter_next(entries, "(&s&s&s&sb)", &name, &title, &action, &icon, &in_submenu)) {
        if (in_submenu) {
            if (submenu != NULL) {
                NautilusMenuItem *child = make_item(action, title, icon, files);
                /* Both the menu and the item setter take their own reference. */
                nautilus_menu_append_item(submenu, child);
                g_object_unref(child);
            }
        } else if (action[0] == '\0') {
            /* The parent of the submenu; its items follow it. */
            NautilusMenuItem *parent = make_item("", title, icon, files);
            submenu = nautilus_menu_new();
            /* The parent takes its own reference, so the unref below leaves the submenu alive
               through the parent. */
            nautilus_menu_item_set_submenu(parent, submenu);
            g_object_unref(submenu); /* the parent keeps it alive */
            items = g_list_append(items, parent);
        } else {
            /* The item's reference passes to the returned list. */
            items = g_list_append(items, make_item(action, title, icon, files));
        }
        (void)name;
    }
    g_variant_iter_free(entries);
    g_variant_unref(reply);
    return items;
}

static void vexna_menu_provider_iface_init(gpointer g_iface, gpointer data)
{
    NautilusMenuProviderInterface *iface = g_iface;
    (void)data;
    /* Only get_file_items is provided; the other hooks of the interface stay unset. */
    iface->get_file_items = vexna_menu_provider_get_file_items;
}

static void vexna_menu_provider_instance_init(GTypeInstance *instance, gpointer klass)
{
    (void)instance;
    (void)klass;
}

static void vexna_menu_provider_class_init(gpointer klass, gpointer data)
{
    (void)klass;
    (void)data;
}

/* The type is registered through the module so that it belongs to the loadable module. Class and
   instance init have nothing to set up. */
static void vexna_menu_provider_register_type(GTypeModule *module)
{
    static const GTypeInfo info = {
        sizeof(VexnaMenuProviderClass),
        NULL,
        NULL,
        vexna_menu_provider_class_init,
        NULL,
        NULL,
        sizeof(VexnaMenuProvider),
        0,
        vexna_menu_provider_instance_init,
        NULL,
    };
    static const GInterfaceInfo menu_provider_info = {
        vexna_menu_provider_iface_init,
        NULL,
        NULL,
    };
    vexna_menu_provider_type =
        g_type_module_register_type(module, G_TYPE_OBJECT, "VexnaMenuProvider", &info, 0);
    g_type_module_add_interface(module, vexna_menu_provider_type, NAUTILUS_TYPE_MENU_PROVIDER,
                                &menu_provider_info);
}

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule *module)
{
    vexna_menu_provider_register_type(module);
    /* Must run before nautilus_module_list_types is asked; until then provider_types holds 0. */
    provider_types[0] = vexna_menu_provider_type;
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

/* Always reports exactly the one provider type. */
G_MODULE_EXPORT void nautilus_module_list_types(const GType **types, int *num_types)
{
    *types = provider_types;
    *num_types = G_N_ELEMENTS(provider_types);
}
