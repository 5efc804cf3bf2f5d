#include "platform/engine/component_registry.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ks
{

namespace
{

// Filled during static initialisation, in any order: a function local is
// ready for the first registration whichever runs first.
std::vector<ComponentRegistry::Entry>& Entries()
{
    static std::vector<ComponentRegistry::Entry> entries;
    return entries;
}

}  // namespace

void ComponentRegistry::Register(Entry entry)
{
    if (Find(entry.name) != nullptr)
    {
        // Before main() nothing can catch or log; two types under one name
        // would make every scene ambiguous.
        std::fprintf(stderr, "component type \"%s\" registered twice\n", entry.name.c_str());
        std::abort();
    }
    Entries().push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name)
{
    for (const Entry& entry : Entries())
    {
        if (entry.name == name)
        {
            return &entry;
        }
    }
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type)
{
    for (const Entry& entry : Entries())
    {
        if (entry.type == type)
        {
            return &entry;
        }
    }
    return nullptr;
}

const TypeDescription& EmptyDescription()
{
    static const TypeDescription none;
    return none;
}

std::string ComponentTypeName(std::type_index type)
{
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
    return entry != nullptr ? entry->name : "component of the field's type";
}

}  // namespace ks
