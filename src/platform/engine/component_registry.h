// The component registry: every component type that scenes and templates
// may name, with a factory and its field description (field.h). Scene files
// name a component by its type name, the class name ("Policeman"); its
// fields by the names the game uses; the copy of an instantiated object is
// made through the same description.
//
// Registering a component takes two things next to it, in its .cpp:
//
//     // policeman.h
//     class Policeman : public ks::Component
//     {
//         ...
//     private:
//         friend void Describe(ks::Fields<Policeman>& f);   // when fields are private
//         float activateDistance = 3.0f;
//         ks::Ref<FieldOfView> fieldOfView;
//     };
//
//     // policeman.cpp
//     void Describe(ks::Fields<Policeman>& f)
//     {
//         f.Field("activateDistance", &Policeman::activateDistance, {.min = 0.0});
//         f.Field("fieldOfView", &Policeman::fieldOfView);   // "Cop/Cone" in the file
//         f.Operation("Alert", &Policeman::Alert);            // callable from event lists
//     }
//     static const ks::ComponentType<Policeman> POLICEMAN_COMPONENT("Policeman");
//
// A component without fields needs no Describe. A derived component takes
// its base's fields with f.Inherit<Base>(). Registrations run before main()
// (the module libraries are linked whole, so none is dropped); a second
// registration of the same name is a slip in our code and stops the program
// at start with a message.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/engine/component.h"
#include "platform/engine/field.h"

namespace ks
{

class ComponentRegistry
{
public:
    struct Entry
    {
        std::string name;
        std::type_index type = typeid(void);
        std::function<std::unique_ptr<Component>()> make;
        const TypeDescription* (*description)() = nullptr;
        // The component as a pointer to the registered type, for the
        // description's accessors (which expect exactly that type).
        void* (*self)(Component&) = nullptr;
    };

    static void Register(Entry entry);
    static const Entry* Find(std::string_view name);
    static const Entry* Find(std::type_index type);
    // The entry of a component's own (most derived) type.
    static const Entry* FindFor(const Component& component) { return Find(typeid(component)); }
};

template <class T>
class ComponentType
{
public:
    explicit ComponentType(std::string name);
};

// The description of a type that has none: no fields, no operations.
const TypeDescription& EmptyDescription();

template <class T>
ComponentType<T>::ComponentType(std::string name)
{
    static_assert(std::is_base_of_v<Component, T>, "only components are registered here");
    ComponentRegistry::Register({
        .name = std::move(name),
        .type = typeid(T),
        .make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
        .description =
            []
        {
            if constexpr (Described<T>)
            {
                return &DescriptionOf<T>();
            }
            else
            {
                return &EmptyDescription();
            }
        },
        .self = [](Component& component) -> void* { return static_cast<T*>(&component); },
    });
}

}  // namespace ks
