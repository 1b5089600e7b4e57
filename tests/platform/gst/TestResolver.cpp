/*
 * Registers a GResolver subclass whose name lookup answers only from a shared, mutex-guarded table
 * and counts every request, found or not. installTestResolver fills the table and makes a new
 * instance the default resolver.
 */
#include "TestResolver.h"

#include <gio/gio.h>
#include <mutex>

namespace {

struct KnownNames
{
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> addresses;
    int lookups = 0;
};

KnownNames& knownNames()
{
    // A function-local static, so the table exists before the first lookup from any thread.
    static KnownNames names;
    return names;
}

GList*
lookUp(GResolver* /*resolver*/, const gchar* name, GCancellable* /*cancellable*/, GError** error)
{
    KnownNames& names = knownNames();
    const std::lock_guard lock(names.mutex);
    ++names.lookups;
    const auto found = names.addresses.find(name);
    if (found == names.addresses.end()) {
        // A name not in the table fails with NOT_FOUND, as an unknown host would.
        g_set_error(error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "unknown name %s", name);
        return nullptr;
    }
    GList* addresses = nullptr;
    for (const std::string& text : found->second)
        addresses = g_list_append(addresses, g_inet_address_new_from_string(text.c_str()));
    return addresses;
}

void initClass(gpointer resolverClass, gpointer /*data*/)
{
    // Only the synchronous by-name lookup is replaced.
    static_cast<GResolverClass*>(resolverClass)->lookup_by_name = &lookUp;
}

GType testResolverType()
{
    static const GType type = g_type_register_static_simple(
        G_TYPE_RESOLVER, "PalmoraTestResolver", sizeof(GResolverClass), &initClass,
        sizeof(GResolver), nullptr, static_cast<GTypeFlags>(0));
    return type;
}

} // namespace

void installTestResolver(std::map<std::string, std::vector<std::string>> names)
{
    {
        const std::lock_guard lock(knownNames().mutex);
        knownNames().addresses = std::move(names);
    }
    auto* resolver = static_cast<GResolver*>(g_object_new(testResolverType(), nullptr));
    g_resolver_set_default(resolver);
    // The default holds its own reference, so dropping ours keeps it alive.
    g_object_unref(resolver);
}

int testResolverLookups()
{
    const std::lock_guard lock(knownNames().mutex);
    return knownNames().lookups;
}
