/*
 * Checks the table that maps a registered name or a C++ type to one ComponentType record, and that
 * such a record is enough to add its component to an object. Registrations go through static calls
 * and are not undone here, so they carry over between tests in one process. Tests that need
 * Registered therefore register it again themselves under the same name, and can run alone or in
 * any order.
 */
#include "platform/core/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/scene/EngineComponents.h"

namespace rs {
namespace {

class Registered : public Component {};
class Other : public Component {};
// Must stay unregistered: two tests rely on finding no entry for it and on its name coming from
// the class.
class Unnamed : public Component {};

TEST(ComponentRegistryTest, FindsATypeByTheNameItWasRegisteredUnder) {
  ComponentRegistry::Register<Registered>("RegistryTest.Registered");
  const ComponentType* type = ComponentRegistry::Find("RegistryTest.Registered");
  ASSERT_EQ(type, &TypeOf<Registered>());
  EXPECT_EQ(type->name, "RegistryTest.Registered");
  EXPECT_EQ(ComponentRegistry::Find("RegistryTest.Nothing"), nullptr);
  EXPECT_EQ(ComponentRegistry::Find(typeid(Registered)), type);
  EXPECT_EQ(ComponentRegistry::Find(typeid(Unnamed)), nullptr);

  Engine engine;
  auto go = engine.CreateDetached("A");
  // Only the record is passed in, so the cast and Type() below show which class it built.
  Component& added = go->AddComponent(*type);
  EXPECT_NE(dynamic_cast<Registered*>(&added), nullptr);
  EXPECT_EQ(added.Type(), type);
}

TEST(ComponentRegistryTest, RegisteringTheSameNameAndTypeAgainIsHarmless) {
  ComponentRegistry::Register<Registered>("RegistryTest.Registered");
  ComponentRegistry::Register<Registered>("RegistryTest.Registered");
  EXPECT_EQ(ComponentRegistry::Find("RegistryTest.Registered"), &TypeOf<Registered>());
}

TEST(ComponentRegistryTest, RefusesANameTakenByAnotherTypeAndASecondNameForAType) {
  ComponentRegistry::Register<Registered>("RegistryTest.Registered");
  EXPECT_THROW(ComponentRegistry::Register<Other>("RegistryTest.Registered"), std::logic_error);
  EXPECT_THROW(ComponentRegistry::Register<Registered>("RegistryTest.Alias"), std::logic_error);
  EXPECT_EQ(ComponentRegistry::Find("RegistryTest.Registered"), &TypeOf<Registered>());
  EXPECT_EQ(ComponentRegistry::Find("RegistryTest.Alias"), nullptr);
  EXPECT_EQ(TypeOf<Registered>().name, "RegistryTest.Registered");
  // The refused call must leave no trace on Other: it still goes by its class name.
  EXPECT_EQ(TypeOf<Other>().name, "rs::(anonymous namespace)::Other");
}

TEST(ComponentRegistryTest, AnUnregisteredTypeIsNamedByItsClass) {
  EXPECT_EQ(TypeOf<Unnamed>().name, "rs::(anonymous namespace)::Unnamed");
}

TEST(ComponentRegistryTest, RegistersTheEngineComponentsIdempotently) {
  RegisterEngineComponents();
  RegisterEngineComponents();
  EXPECT_EQ(ComponentRegistry::Find("Transform"), &TypeOf<Transform>());
  EXPECT_EQ(ComponentRegistry::Find("Animator"), &TypeOf<Animator>());
}

}  // namespace
}  // namespace rs
