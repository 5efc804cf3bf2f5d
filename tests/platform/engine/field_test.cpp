/*
 * Checks that a struct's described fields can be read from JSON, range-checked and copied, and
 * that its operations can be bound by name. The Describe overloads tell the field system what a
 * type offers; reading, copying and operation lookup all work from that description. The structs
 * cover nesting, lists and inheritance, and most fault tests go through one helper that turns the
 * thrown error into its text.
 */
#include "platform/engine/field.h"

#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"

namespace ks
{
namespace
{

// Nested inside Rider to exercise paths such as Lean.Angle. The default angle of 15 is asserted
// below, so changing it breaks a test.
struct LeanSettings
{
    float Angle = 15.0f;
    AnimationCurve Profile;
};

void Describe(Fields<LeanSettings>& f)
{
    // Both limits are given, so a fault names the range: 91.5 yields "must be from 0 to 90".
    f.Field("Angle", &LeanSettings::Angle, {.min = 0.0, .max = 90.0});
    f.Field("Profile", &LeanSettings::Profile);
}

// The defaults 3 and "thief" are what the tests expect of fields a text leaves out or gets wrong.
struct Rider
{
    int Lives = 3;
    std::string Name = "thief";
    LeanSettings Lean;
    std::vector<glm::vec3> Route;
    // Left out of Describe, so it is neither read nor copied; it only records which operations
    // ran.
    std::vector<std::string> calls;

    void Jump() { calls.push_back("Jump"); }
    void Shout(std::string text) { calls.push_back("Shout " + text); }
};

void Describe(Fields<Rider>& f)
{
    // With a minimum alone the fault reads "must be at least 0" and the upper end is that of a
    // 32-bit int.
    f.Field("Lives", &Rider::Lives, {.min = 0});
    f.Field("Name", &Rider::Name);
    f.Field("Lean", &Rider::Lean);
    f.Field("Route", &Rider::Route);
    f.Operation("Jump", &Rider::Jump);
    f.Operation("Shout", &Rider::Shout);
}

struct Stunt : Rider
{
    float Height = 1.0f;
};

void Describe(Fields<Stunt>& f)
{
    // Brings in Rider's fields and operations; without it "Name" would be an unknown field of a
    // Stunt.
    f.Inherit<Rider>();
    f.Field("Height", &Stunt::Height);
}

// Returns the fault text of reading into the target, or "no fault" when the read succeeds. The
// scope and its owner supply the leading "rider.asset: asset Rider: " and must stay alive until
// the read is over.
template <class T>
std::string Fault(T& target, const char* text)
{
    ReadScope scope("rider.asset");
    ReadScope::Owner owner(scope, "asset Rider");
    try
    {
        ReadJson(Json::parse(text), target, scope);
    }
    catch (const DataError& error)
    {
        return error.what();
    }
    return "no fault";
}

TEST(Fields, ReadsNamedFieldsAndKeepsDefaultsOfTheOthers)
{
    Rider rider;
    ReadScope scope("rider.asset");
    // Lean is given with a Profile only, so its Angle must keep 15: a nested object is filled
    // field by field, not replaced as a whole.
    ReadJson(Json::parse(R"({"Lives": 5, "Lean": {"Profile": [[0, 0], [1, 1]]},
                             "Route": [[0, 0, 1], [0, 0, 2]]})"),
             rider, scope);
    EXPECT_EQ(rider.Lives, 5);
    EXPECT_EQ(rider.Name, "thief");
    EXPECT_FLOAT_EQ(rider.Lean.Angle, 15.0f);
    EXPECT_EQ(rider.Lean.Profile.KeyCount(), 2u);
    EXPECT_EQ(rider.Route, (std::vector<glm::vec3>{{0, 0, 1}, {0, 0, 2}}));
}

TEST(Fields, FaultsNameTheNestedField)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // Paths join nested fields with dots and list positions with zero-based brackets, so
    // Lean.Profile[1][0] is the first number of the second key. An unknown name is not part of the
    // path; it is reported against the object that holds it.
    const Case cases[] = {
        {R"({"Speed": 1})", "rider.asset: asset Rider: unknown field \"Speed\""},
        {R"({"Lean": {"Tilt": 1}})",
         "rider.asset: asset Rider: field \"Lean\": unknown field \"Tilt\""},
        {R"({"Lives": "many"})",
         "rider.asset: asset Rider: field \"Lives\": expected a whole number from -2147483648 to "
         "2147483647, got \"many\""},
        {R"({"Lives": -1})",
         "rider.asset: asset Rider: field \"Lives\": must be at least 0, got -1"},
        {R"({"Lean": {"Angle": 91.5}})",
         "rider.asset: asset Rider: field \"Lean.Angle\": must be from 0 to 90, got 91.5"},
        {R"({"Lean": {"Profile": [[0, 0], ["late", 1]]}})",
         "rider.asset: asset Rider: field \"Lean.Profile[1][0]\": expected a number, got \"late\""},
        {R"({"Route": [[0, 0, 1], [0, 0]]})",
         "rider.asset: asset Rider: field \"Route[1]\": expected a list of 3 numbers, got [0,0]"},
        {R"([1])", "rider.asset: asset Rider: expected an object of fields, got [1]"},
    };
    for (const Case& c : cases)
    {
        // A new Rider for each case keeps values read by an earlier one out of the next.
        Rider rider;
        EXPECT_EQ(Fault(rider, c.json), c.expected) << c.json;
    }
}

// Object references are paths within a scene or template file; a settings
// asset has no objects to name, so only null is read there.
TEST(Fields, AnObjectReferenceOutsideAScenesFileIsOnlyNull)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // A text has the right form for a path and fails only because there are no objects here; a
    // number already fails on its form.
    const Case cases[] = {
        {R"("Cop")",
         "rider.asset: asset Rider: refers to a scene object, which only scenes and templates "
         "can"},
        {"3", "rider.asset: asset Rider: expected the path of an object in this file, got 3"},
        {"null", "no fault"},
    };
    for (const Case& c : cases)
    {
        Ref<SceneObject> target;
        EXPECT_EQ(Fault(target, c.json), c.expected) << c.json;
    }
}

TEST(Fields, AFaultyValueLeavesTheFieldUntouched)
{
    Rider rider;
    // The value -4 is a valid whole number but below the minimum of 0, so the range check must
    // come before the assignment for Lives to stay 3.
    Fault(rider, R"({"Lives": -4})");
    EXPECT_EQ(rider.Lives, 3);
}

TEST(Fields, InheritedFieldsAndOperationsReachTheBase)
{
    Stunt stunt;
    ReadScope scope("stunt.asset");
    ReadJson(Json::parse(R"({"Name": "ace", "Height": 4})"), stunt, scope);
    EXPECT_EQ(stunt.Name, "ace");
    EXPECT_FLOAT_EQ(stunt.Height, 4.0f);

    const TypeDescription& description = DescriptionOf<Stunt>();
    const OperationInfo* shout = description.FindOperation("Shout");
    ASSERT_NE(shout, nullptr);
    // Binding checks the argument and gives back a callable that takes the object to act on. Here
    // that is a Stunt, while the method belongs to its base.
    shout->bind(Json("hey"), scope)(&stunt);
    // A default-constructed Json is null, which stands for no argument.
    description.FindOperation("Jump")->bind(Json(), scope)(&stunt);
    EXPECT_EQ(stunt.calls, (std::vector<std::string>{"Shout hey", "Jump"}));
}

// The bound calls are never run: a wrong argument already throws while binding, so bad data shows
// up before the event fires. An unknown name gives null instead of throwing.
TEST(Fields, OperationArgumentsAreCheckedWhenBound)
{
    ReadScope scope("ui.scene");
    const TypeDescription& description = DescriptionOf<Rider>();
    EXPECT_THROW(description.FindOperation("Jump")->bind(Json(1), scope), DataError);
    EXPECT_THROW(description.FindOperation("Shout")->bind(Json(1), scope), DataError);
    EXPECT_EQ(description.FindOperation("Fly"), nullptr);
}

TEST(Fields, CopyCopiesEveryDescribedField)
{
    Stunt from;
    from.Lives = 9;
    from.Lean.Profile = AnimationCurve::Linear(0, 0, 1, 2);
    from.Route = {{1, 2, 3}};
    from.Height = 7.0f;
    // Filled so that the last check can tell a copy of described fields from a plain assignment,
    // which would carry this over too.
    from.calls = {"not described"};
    Stunt to;
    DescriptionOf<Stunt>().Copy(&from, &to, CopyScope());
    EXPECT_EQ(to.Lives, 9);
    EXPECT_EQ(to.Lean.Profile, from.Lean.Profile);
    EXPECT_EQ(to.Route, from.Route);
    EXPECT_FLOAT_EQ(to.Height, 7.0f);
    EXPECT_TRUE(to.calls.empty());
}

}  // namespace
}  // namespace ks
