#include "platform/engine/lifetime.h"

#include <vector>

namespace ks
{
namespace
{

// One thread owns every engine object, so the table is a plain vector. Slots
// are reused through a free list; the generation tells reuses apart.
struct LifetimeTable
{
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
};

LifetimeTable& Table()
{
    // Never destroyed: something held in a class-wide value may be deleted
    // during static destruction, after a plain static table would be gone.
    static LifetimeTable* table = new LifetimeTable;
    return *table;
}

}  // namespace

Trackable::Trackable()
{
    LifetimeTable& table = Table();
    if (table.freeSlots.empty())
    {
        lifetimeId.index = static_cast<std::uint32_t>(table.generations.size());
        table.generations.push_back(1);
    }
    else
    {
        lifetimeId.index = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    lifetimeId.generation = table.generations[lifetimeId.index];
}

Trackable::~Trackable()
{
    LifetimeTable& table = Table();
    std::uint32_t& generation = table.generations[lifetimeId.index];
    ++generation;
    if (generation == 0)
    {
        generation = 1;
    }
    table.freeSlots.push_back(lifetimeId.index);
}

bool Trackable::IsLive(LifetimeId id)
{
    const LifetimeTable& table = Table();
    return id.generation != 0 && id.index < table.generations.size() &&
           table.generations[id.index] == id.generation;
}

}  // namespace ks
