/*
 * Judges whether a host can be reached by resolving its name, or reading it as an IP address, then
 * trying a TCP connection to each address in turn with a bounded timeout. Only a "network
 * unreachable" or "host unreachable" error counts against an address. A reference-counted
 * GCancellable lets the owner stop a worker blocked here.
 */
#include "platform/gst/Reachability.h"

#include "platform/gst/GstHandles.h"

#include <gio/gio.h>

namespace {

// Long enough for a neighbour that does not answer to be found absent (three ARP probes, a second
// apart), short enough to answer before the back-off's later retries.
constexpr guint kConnectTimeoutSeconds = 4;

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct AddressesFree
{
    void operator()(GList* addresses) const { g_resolver_free_addresses(addresses); }
};
using ObjectPtr = std::unique_ptr<void, GObjectUnref>;
using AddressList = std::unique_ptr<GList, AddressesFree>;

// The host's addresses, looked up now unless it is one; none when the name does not resolve.
AddressList addressesOf(const std::string& host, GCancellable* cancellable)
{
    // The literal is wrapped in a one-item list so that g_resolver_free_addresses frees it just as
    // it frees a resolved list.
    if (GInetAddress* literal = g_inet_address_new_from_string(host.c_str()))
        return AddressList(g_list_prepend(nullptr, literal));
    const ObjectPtr resolver(g_resolver_get_default());
    GError* failed = nullptr;
    AddressList addresses(g_resolver_lookup_by_name(static_cast<GResolver*>(resolver.get()),
                                                    host.c_str(), cancellable, &failed));
    // The error is only freed: a failed look-up returns a null list, and hostReachable then finds
    // no address and answers false.
    const ErrorPtr error(failed);
    return addresses;
}

bool unreachable(GInetAddress* address, std::uint16_t port, GCancellable* cancellable)
{
    GError* failed = nullptr;
    const ObjectPtr socket(g_socket_new(g_inet_address_get_family(address), G_SOCKET_TYPE_STREAM,
                                        G_SOCKET_PROTOCOL_TCP, &failed));
    ErrorPtr error(failed);
    // Without a socket nothing can be tried, so this address is not counted as unreachable.
    if (!socket)
        return false;
    auto* const tcp = static_cast<GSocket*>(socket.get());
    g_socket_set_timeout(tcp, kConnectTimeoutSeconds);
    const ObjectPtr peer(g_inet_socket_address_new(address, port));
    if (g_socket_connect(tcp, static_cast<GSocketAddress*>(peer.get()), cancellable, &failed))
        return false;
    error.reset(failed);
    return g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE) ||
           g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE);
}

} // namespace

bool hostReachable(const std::string& host, std::uint16_t port, GCancellable* cancellable)
{
    const AddressList addresses = addressesOf(host, cancellable);
    for (GList* item = addresses.get(); item; item = item->next) {
        // A cancelled check answers true at once, without trying the remaining addresses.
        if (g_cancellable_is_cancelled(cancellable) ||
            !unreachable(static_cast<GInetAddress*>(item->data), port, cancellable))
            return true;
    }
    return false;
}

std::shared_ptr<GCancellable> newCancellable()
{
    return {g_cancellable_new(), g_object_unref};
}

void cancel(GCancellable* cancellable)
{
    g_cancellable_cancel(cancellable);
}
