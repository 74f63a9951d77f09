#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"

namespace rs {

class Component;
class GameObject;

struct ComponentType;

/// Where a scene file's values are read: reports faults at the current JSON path and defers
/// references until every object exists.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  /// Ends loading with "FILE: /json/pointer: what"; never returns.
  [[noreturn]] virtual void Fail(const std::string& what) = 0;
  virtual void PushKey(std::string_view key) = 0;
  virtual void PushIndex(size_t index) = 0;
  virtual void Pop() = 0;
  /// Reads `{ "ref": path }` or `{ "template": name }` and calls `assign` with the resolved object
  /// and the optional "component" type name once everything is loaded; `assign` returns false
  /// when the object lacks the wanted component.
  virtual void ReadReference(const nlohmann::json& value,
                             std::function<bool(GameObject*, const std::string&)> assign) = 0;
  /// Like ReadReference, for a field that holds a component of class `wanted` (null: a game
  /// object), so that a failure can name what was wanted; by default it is ReadReference.
  virtual void ReadReferenceOf(const nlohmann::json& value, const std::type_info* wanted,
                               std::function<bool(GameObject*, const std::string&)> assign) {
    (void)wanted;
    ReadReference(value, std::move(assign));
  }
  /// Reads `{ "asset": path }` (a `"sprite"` key beside it is left to the caller) and returns the
  /// file to open: the assets folder joined with the path, checked to stay below the folder and
  /// to name a file there. AssetsRoot() gives the folder, to recover the relative path.
  virtual std::string ReadAsset(const nlohmann::json& value) = 0;
  /// The assets folder that ReadAsset's paths are relative to; empty when the reader has none.
  virtual std::string AssetsRoot() const { return {}; }
};

/// One step of a FieldReader's JSON path (an object key or an array index) for as long as it
/// lives, so that every way out of a scope, a failure included, leaves the path as it was.
class [[nodiscard]] JsonPathStep {
 public:
  JsonPathStep(FieldReader& reader, std::string_view key) : reader_(reader) { reader.PushKey(key); }
  JsonPathStep(FieldReader& reader, size_t index) : reader_(reader) { reader.PushIndex(index); }
  ~JsonPathStep() { reader_.Pop(); }
  JsonPathStep(const JsonPathStep&) = delete;
  JsonPathStep& operator=(const JsonPathStep&) = delete;

 private:
  FieldReader& reader_;
};

/// Maps objects of a copied tree to their copies, so references inside the tree follow the copy.
/// Built once per copy before any field is copied; lookups stay cheap for large trees.
class CloneMap {
 public:
  void Add(ObjectId source, Object* copy) {
    pairs_.push_back({source, copy});
    sorted_ = false;
  }
  void Reserve(size_t count) { pairs_.reserve(count); }
  /// Forgets every pair, keeping the room they took.
  void Clear() {
    pairs_.clear();
    sorted_ = true;
  }
  /// The copy of `source` if it lies inside the copied tree, else `source` itself.
  Object* Map(ObjectId source) const {
    if (source.IsNull()) return nullptr;
    if (pairs_.size() <= kLinearLimit) {
      for (auto& [from, to] : pairs_)
        if (from == source) return to;
    } else {
      if (!sorted_) Sort();
      auto it = std::lower_bound(pairs_.begin(), pairs_.end(), source,
                                 [](const auto& p, ObjectId id) { return Less(p.first, id); });
      if (it != pairs_.end() && it->first == source) return it->second;
    }
    return ObjectTable::Find(source);
  }

 private:
  static constexpr size_t kLinearLimit = 16;
  static bool Less(ObjectId a, ObjectId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
  }
  void Sort() const {
    std::sort(pairs_.begin(), pairs_.end(),
              [](const auto& a, const auto& b) { return Less(a.first, b.first); });
    sorted_ = true;
  }
  // Sorted lazily by the first lookup of a large map; a copy's ids are all distinct.
  mutable std::vector<std::pair<ObjectId, Object*>> pairs_;
  mutable bool sorted_ = true;
};

/// One editor field of a component or record: how to read it from a scene file and copy it.
struct FieldInfo {
  std::string name;
  std::function<void(void* target, const nlohmann::json& value, FieldReader& reader)> read;
  std::function<void(void* target, const void* source, const CloneMap& map)> copy;
  /// Appends the paths (this field's name, then indices and record fields) of references in
  /// the value that are unset or point at nothing.
  std::function<void(const void* target, const std::string& path, std::vector<std::string>& out)>
      findUnset;
};

/// Reports unset references inside a value of type M (a no-op for types holding none).
template <class M>
void FindUnsetReferences(const M& value, const std::string& path, std::vector<std::string>& out);

template <class T>
class FieldList;

/// How a value type is read from JSON and copied; specialised for each kind of field.
template <class M, class Enable = void>
struct FieldTraits;

/// Names of an enumeration's members for scene files; specialise with a `Names()` list.
template <class E>
struct EnumNames;

template <class T>
const std::vector<FieldInfo>& FieldsOf();

template <class T>
concept Reflected = requires(FieldList<T>& f) {
  T::Reflect(f);
};

/// Reads an integer of type M in [min, max]; fails on anything else.
template <class M>
M ReadIntegerIn(const nlohmann::json& v, FieldReader& r, M min, M max);

/// The editor fields a class declares once in its static Reflect.
template <class T>
class FieldList {
 public:
  /// Declares the field `name` stored at `member` (a member of T or of a base of T).
  template <class M, class C>
  void Field(std::string name, M C::*member) {
    M T::*ptr = member;
    FieldInfo info;
    info.name = std::move(name);
    info.read = [ptr](void* target, const nlohmann::json& value, FieldReader& reader) {
      FieldTraits<M>::Read(Cast(target)->*ptr, value, reader);
    };
    info.copy = [ptr](void* target, const void* source, const CloneMap& map) {
      FieldTraits<M>::Copy(Cast(target)->*ptr, Cast(const_cast<void*>(source))->*ptr, map);
    };
    info.findUnset = [ptr](const void* target, const std::string& path,
                           std::vector<std::string>& out) {
      FindUnsetReferences(Cast(const_cast<void*>(target))->*ptr, path, out);
    };
    fields.push_back(std::move(info));
  }
  /// Declares an integer field that sizes an allocation (a buffer, a burst): values outside
  /// [0, max] are refused when the scene is read, so a file cannot ask for gigabytes.
  template <class M, class C>
  void Count(std::string name, M C::*member, M max) {
    static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "a count is an integer");
    Field(std::move(name), member);
    M T::*ptr = member;
    fields.back().read = [ptr, max](void* target, const nlohmann::json& value,
                                    FieldReader& reader) {
      Cast(target)->*ptr = ReadIntegerIn<M>(value, reader, M{0}, max);
    };
  }
  /// Declares an integer field that only values in [min, max] make sense for (a month, an
  /// hour): others are refused when the scene is read, naming the field's place.
  template <class M, class C>
  void Range(std::string name, M C::*member, M min, M max) {
    static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>, "a range is of integers");
    Field(std::move(name), member);
    M T::*ptr = member;
    fields.back().read = [ptr, min, max](void* target, const nlohmann::json& value,
                                         FieldReader& reader) {
      Cast(target)->*ptr = ReadIntegerIn<M>(value, reader, min, max);
    };
  }
  /// Adds the fields a base component class declares, before this class's own.
  template <class B>
  void Base() {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>,
                  "Base<B>() takes a component base class of T");
    const auto& inherited = FieldsOf<B>();
    fields.insert(fields.end(), inherited.begin(), inherited.end());
  }
  std::vector<FieldInfo> fields;

 private:
  // Components are passed as Component*, so that a base class's fields apply to any subclass.
  static T* Cast(void* target) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(target));
    else
      return static_cast<T*>(target);
  }
};

/// The class whose FieldList a Reflect function takes (a base class when T inherits Reflect).
template <class F>
struct ReflectClass;
template <class C>
struct ReflectClass<void (*)(FieldList<C>&)> {
  using type = C;
};

/// The field list of a reflected class, built once; a class without a Reflect of its own has
/// the fields of the nearest base that declares one.
template <class T>
const std::vector<FieldInfo>& FieldsOf() {
  if constexpr (requires { &T::Reflect; }) {
    using Declaring = typename ReflectClass<decltype(&T::Reflect)>::type;
    if constexpr (!std::is_same_v<Declaring, T>) return FieldsOf<Declaring>();
  }
  static const std::vector<FieldInfo> fields = [] {
    FieldList<T> list;
    if constexpr (Reflected<T>) T::Reflect(list);
    return std::move(list.fields);
  }();
  return fields;
}

/// Reads a JSON object's keys into the fields of a record or component; unknown keys fail.
void ReadFields(void* target, const std::vector<FieldInfo>& fields, const nlohmann::json& value,
                FieldReader& reader, std::string_view skipKey = {});
/// ReadFields, passing over the keys in `skipKeys` (which the caller reads itself).
void ReadFieldsExcept(void* target, const std::vector<FieldInfo>& fields,
                      const nlohmann::json& value, FieldReader& reader,
                      std::initializer_list<std::string_view> skipKeys);
void CopyFields(void* target, const void* source, const std::vector<FieldInfo>& fields,
                const CloneMap& map);

/// A component class as the engine knows it: its name, how to make one and its editor fields.
struct ComponentType {
  std::string name;
  Component* (*add)(GameObject&) = nullptr;
  std::unique_ptr<Component> (*make)() = nullptr;
  bool (*isInstance)(const Component&) = nullptr;
  // The target that `fields` take: the component as a Component* (field accessors cast it).
  void* (*self)(Component&) = nullptr;
  const void* (*constSelf)(const Component&) = nullptr;
  const std::vector<FieldInfo>* fields = nullptr;
  bool abstract = false;
  /// The field with that name, or null.
  const FieldInfo* Field(std::string_view fieldName) const {
    for (auto& f : *fields)
      if (f.name == fieldName) return &f;
    return nullptr;
  }
};

/// Adds a default T to `go`; a template so that GameObject need only be complete where used.
template <class T, class G>
Component* AddDefault(G& go) {
  return &go.template AddComponent<T>();
}

/// The readable C++ name of a type ("rs::Animator"), for types no registry has named.
std::string DemangledName(const std::type_info& type);

/// The engine's record of component class T; the registry gives it its scene-file name (until
/// then the name is the C++ class name).
template <class T>
ComponentType& TypeOf() {
  static ComponentType type = [] {
    ComponentType t;
    t.name = DemangledName(typeid(T));
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
      t.abstract = true;
    } else {
      t.make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
      t.add = [](GameObject& go) -> Component* { return AddDefault<T>(go); };
    }
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    t.self = [](Component& c) -> void* { return &c; };
    t.constSelf = [](const Component& c) -> const void* { return &c; };
    t.fields = &FieldsOf<T>();
    return t;
  }();
  return type;
}

/// Fails with a message that names the expected JSON kind.
[[noreturn]] void FailType(FieldReader& reader, const char* expected, const nlohmann::json& value);

// The JSON side of the field readers below, out of line so that this header needs only
// nlohmann's forward declarations.
namespace detail {
/// Fails unless `v` is an integer that fits in [min, max].
void CheckIntegerRange(const nlohmann::json& v, FieldReader& r, int64_t min, uint64_t max);
/// Fails unless `v` is a number whose magnitude fits in a float.
void CheckFloatRange(const nlohmann::json& v, FieldReader& r);
bool ReadBool(const nlohmann::json& v, FieldReader& r);
/// An integer in [min, max]; fails on anything else.
int64_t ReadSigned(const nlohmann::json& v, FieldReader& r, int64_t min, int64_t max);
uint64_t ReadUnsigned(const nlohmann::json& v, FieldReader& r, uint64_t max);
/// A number; with `asFloat`, one whose magnitude fits in a float.
double ReadNumber(const nlohmann::json& v, FieldReader& r, bool asFloat);
std::string ReadString(const nlohmann::json& v, FieldReader& r);
bool IsNull(const nlohmann::json& v);
bool IsInteger(const nlohmann::json& v);
/// The member name an enumeration field is given; fails unless it is a string.
std::string ReadMemberName(const nlohmann::json& v, FieldReader& r);
[[noreturn]] void FailUnknownMember(FieldReader& r, const std::string& name);
/// The element count of an array; fails unless `v` is one.
size_t ReadArraySize(const nlohmann::json& v, FieldReader& r);
const nlohmann::json& ArrayElement(const nlohmann::json& v, size_t index);
/// Reads a JSON object's keys into a record's fields; fails unless `v` is an object.
void ReadRecord(void* target, const std::vector<FieldInfo>& fields, const nlohmann::json& v,
                FieldReader& r);
}  // namespace detail

template <class M>
M ReadIntegerIn(const nlohmann::json& v, FieldReader& r, M min, M max) {
  if constexpr (std::is_signed_v<M>)
    return static_cast<M>(detail::ReadSigned(v, r, min, max));
  else
    return static_cast<M>(detail::ReadUnsigned(v, r, max));
}

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M>>> {
  static void Read(M& out, const nlohmann::json& v, FieldReader& r) {
    if constexpr (std::is_same_v<M, bool>)
      out = detail::ReadBool(v, r);
    else if constexpr (std::is_integral_v<M>)
      out = ReadIntegerIn<M>(v, r, std::numeric_limits<M>::min(), std::numeric_limits<M>::max());
    else
      out = static_cast<M>(detail::ReadNumber(v, r, sizeof(M) < sizeof(double)));
  }
  static void Copy(M& out, const M& in, const CloneMap&) { out = in; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& out, const nlohmann::json& v, FieldReader& r) {
    out = detail::ReadString(v, r);
  }
  static void Copy(std::string& out, const std::string& in, const CloneMap&) { out = in; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const nlohmann::json& v, FieldReader& r) {
    if (detail::IsInteger(v)) {
      using U = std::underlying_type_t<E>;
      out = static_cast<E>(
          ReadIntegerIn<U>(v, r, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()));
      return;
    }
    const std::string name = detail::ReadMemberName(v, r);
    for (auto& [memberName, value] : EnumNames<E>::Names())
      if (name == memberName) {
        out = value;
        return;
      }
    detail::FailUnknownMember(r, name);
  }
  static void Copy(E& out, const E& in, const CloneMap&) { out = in; }
};

template <class R>
struct FieldTraits<R, std::enable_if_t<Reflected<R> && !std::is_base_of_v<Component, R>>> {
  static void Read(R& out, const nlohmann::json& v, FieldReader& r) {
    detail::ReadRecord(&out, FieldsOf<R>(), v, r);
  }
  static void Copy(R& out, const R& in, const CloneMap& map) {
    CopyFields(&out, &in, FieldsOf<R>(), map);
  }
};

template <class M>
struct FieldTraits<std::vector<M>> {
  static void Read(std::vector<M>& out, const nlohmann::json& v, FieldReader& r) {
    const size_t size = detail::ReadArraySize(v, r);
    // Sized first: deferred references point into the elements, which must not move.
    out.clear();
    out.resize(size);
    for (size_t i = 0; i < size; ++i) {
      const JsonPathStep at(r, i);
      FieldTraits<M>::Read(out[i], detail::ArrayElement(v, i), r);
    }
  }
  static void Copy(std::vector<M>& out, const std::vector<M>& in, const CloneMap& map) {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) FieldTraits<M>::Copy(out[i], in[i], map);
  }
};

template <class T>
struct FieldTraits<Handle<T>> {
  static void Read(Handle<T>& out, const nlohmann::json& v, FieldReader& r) {
    if (detail::IsNull(v)) {
      out.Reset();
      return;
    }
    // The class only, not TypeOf<T>(): reading a reference needs nothing else of T.
    const std::type_info* wanted = nullptr;
    if constexpr (!std::is_same_v<T, GameObject>) wanted = &typeid(T);
    Handle<T>* target = &out;
    r.ReadReferenceOf(v, wanted, [target](GameObject* object, const std::string& componentType) {
      return AssignReference(*target, object, componentType);
    });
  }
  static void Copy(Handle<T>& out, const Handle<T>& in, const CloneMap& map) {
    out = static_cast<T*>(map.Map(in.Id()));
  }
  static bool AssignReference(Handle<T>& out, GameObject* object, const std::string& typeName);
};

/// A file below the assets folder, authored as `{ "asset": "Sounds/button.wav" }`; `null` leaves
/// it empty. Copies share the path; nothing is opened by reading or copying.
struct AssetFile {
  /// The path relative to the assets folder, normalised ("Sounds/button.wav"); empty when unset.
  std::string path;
  /// The file to open: the assets folder the scene was loaded with joined with `path`.
  std::string file;
  bool Empty() const { return path.empty(); }
};

template <>
struct FieldTraits<AssetFile> {
  static void Read(AssetFile& out, const nlohmann::json& v, FieldReader& r);
  static void Copy(AssetFile& out, const AssetFile& in, const CloneMap&) { out = in; }
};

template <class M>
void FindUnsetReferences(const M& value, const std::string& path, std::vector<std::string>& out) {
  if constexpr (requires {
                  value.Get();
                  value.Id();
                }) {
    if (!value.Get()) out.push_back(path);
  } else if constexpr (requires {
                         value.size();
                         value[0];
                         typename M::value_type;
                       } &&
                       !std::is_same_v<M, std::string>) {
    for (size_t i = 0; i < value.size(); ++i)
      FindUnsetReferences(value[i], path + "/" + std::to_string(i), out);
  } else if constexpr (Reflected<M> && !std::is_base_of_v<Component, M>) {
    for (const FieldInfo& f : FieldsOf<M>()) f.findUnset(&value, path + "/" + f.name, out);
  }
}

}  // namespace rs
