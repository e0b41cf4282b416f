// A stand-in of the desktop's notification service for the desktop tests: it owns
// org.freedesktop.Notifications on the session bus, writes every call it gets as one JSON
// line to the file named by its argument, and, with --activate, has the player activate each
// notification at once (its "default" action), as a click on it would.
//
//   lumika-fake-notifications LOG [--activate]
//
// The bus starts it on the first call (D-Bus activation) and it ends with the bus.
#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Requests arrive on the main loop and go to OnCall, which picks a branch by method name and
// answers from the one Server that main keeps on its stack. Only Notify and CloseNotification
// leave a line in the log; the two queries get fixed answers. Ids, log writes and signals all
// happen on the loop's thread, so nothing is locked. The name below serves both as the bus name
// and as the interface of the emitted signals.
constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// GDBus checks incoming arguments against these signatures before OnCall runs, so the
// g_variant_get formats must change together with them.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

struct Server {
    std::string log;
    bool activate = false;
    guint32 lastId = 0;
    GMainLoop* loop = nullptr;

    // The temporary stream is closed at the end of the statement, so the line is in the file
    // before the caller gets its reply.
    void Write(const nlohmann::json& line) const {
        std::ofstream(log, std::ios::app) << line.dump() << "\n";
    }
};

// A null destination broadcasts the signal to whoever subscribed. The floating `args` are consumed
// here, so callers must not unref them.
void Emit(GDBusConnection* bus, const char* signal, GVariant* args) {
    g_dbus_connection_emit_signal(bus, nullptr, kPath, kName, signal, args, nullptr);
}

nlohmann::json NotifyCall(GVariant* params, guint32 id) {
    const char* app = nullptr;
    guint32 replaces = 0;
    const char* icon = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    GVariantIter* actions = nullptr;
    GVariant* hints = nullptr;
    gint32 timeout = 0;
    // The "&s" strings point into `params` and are not freed, while "as" allocates an iterator and
    // "@a{sv}" takes a reference, both released below.
    g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions,
                  &hints, &timeout);
    nlohmann::json line = {{"call", "Notify"}, {"id", id},           {"app", app},
                           {"icon", icon},     {"summary", summary}, {"body", body}};
    line["actions"] = nlohmann::json::array();
    // Actions come as one flat list of keys and labels in turn and are logged that way: "default",
    // "Open" stays two entries.
    for (const char* action = nullptr; g_variant_iter_next(actions, "&s", &action);) {
        line["actions"].push_back(action);
    }
    const char* image = nullptr;
    // The key is left out of the line when the hint is missing or is not a string. The text
    // belongs to `hints`, so it is copied before the unref.
    if (g_variant_lookup(hints, "image-path", "&s", &image)) {
        line["image"] = image;
    }
    g_variant_iter_free(actions);
    g_variant_unref(hints);
    return line;
}

// Each branch must finish the invocation exactly once, or the caller waits until its call times
// out.
void OnCall(GDBusConnection* bus, const char*, const char*, const char*, const char* method,
            GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
    auto* server = static_cast<Server*>(data);
    if (std::strcmp(method, "GetCapabilities") == 0) {
        // The "^as" format finds the end of the array by its closing null.
        const char* caps[] = {"actions", "body", nullptr};
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(^as)", const_cast<char**>(caps)));
    } else if (std::strcmp(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(ssss)", "lumika-fake-notifications", "lumika", "1", "1.2"));
    } else if (std::strcmp(method, "Notify") == 0) {
        // Counting up first makes the first id 1, as 0 is not a valid notification id. With
        // --activate the first call logs id 1, emits ActionInvoked(1, "default") and then returns
        // 1.
        const guint32 id = ++server->lastId;
        server->Write(NotifyCall(params, id));
        if (server->activate) {
            // Sent before the reply, so the game has the click as soon as its call returns.
            Emit(bus, "ActionInvoked", g_variant_new("(us)", id, "default"));
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    } else if (std::strcmp(method, "CloseNotification") == 0) {
        guint32 id = 0;
        g_variant_get(params, "(u)", &id);
        server->Write({{"call", "CloseNotification"}, {"id", id}});
        g_dbus_method_invocation_return_value(invocation, nullptr);
        // Reason 3 means closed by a CloseNotification call.
        Emit(bus, "NotificationClosed", g_variant_new("(uu)", id, 3u));
    } else {
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumika-fake-notifications LOG [--activate]\n");
        return 2;
    }
    Server server;
    server.log = argv[1];
    // The flag counts only as the second argument, after the log's path.
    server.activate = argc > 2 && std::strcmp(argv[2], "--activate") == 0;
    server.loop = g_main_loop_new(nullptr, FALSE);
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "lumika-fake-notifications: %s\n", error->message);
        return 1;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so a call waiting for the name finds
    // it there.
    g_dbus_connection_register_object(bus, kPath, node->interfaces[0], &vtable, &server, nullptr,
                                      nullptr);
    // The callback runs when the name is lost or cannot be had, which ends the loop and the
    // process with 0.
    g_bus_own_name_on_connection(
        bus, kName, G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
        [](GDBusConnection*, const char*, gpointer data) {
            g_main_loop_quit(static_cast<Server*>(data)->loop);
        },
        &server, nullptr);
    // The bus going away ends the process (a bus connection exits on close).
    g_main_loop_run(server.loop);
    return 0;
}
