/*
 * Turns JSON into C++ values by walking an object's keys, finding the field of that name and
 * running its read function, which comes back through FieldTraits to the typed readers in detail.
 * Those test the JSON kind before they convert. A failed test ends in FieldReader::Fail, which
 * does not return, so the code after a check relies on it having passed.
 */
#include "platform/core/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace rs {

void ReadFields(void* target, const std::vector<FieldInfo>& fields, const nlohmann::json& value,
                FieldReader& reader, std::string_view skipKey) {
  if (skipKey.empty())
    ReadFieldsExcept(target, fields, value, reader, {});
  else
    ReadFieldsExcept(target, fields, value, reader, {skipKey});
}

void ReadFieldsExcept(void* target, const std::vector<FieldInfo>& fields,
                      const nlohmann::json& value, FieldReader& reader,
                      std::initializer_list<std::string_view> skipKeys) {
  // The loop follows the JSON, not the field list, so a field whose key is absent keeps the value
  // it had.
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (std::find(skipKeys.begin(), skipKeys.end(), it.key()) != skipKeys.end()) continue;
    const FieldInfo* field = nullptr;
    // There is no break, so of two fields with one name the later wins, such as a class's own
    // field declared after Base().
    for (auto& f : fields)
      if (f.name == it.key()) field = &f;
    // The step comes before the unknown-key test so that the failure is reported at the key
    // itself.
    const JsonPathStep at(reader, it.key());
    if (!field) reader.Fail("unknown field \"" + it.key() + "\"");
    field->read(target, it.value(), reader);
  }
}

// For components both pointers must come from a Component*, because the field accessors cast the
// void* back to that; records pass their own address.
void CopyFields(void* target, const void* source, const std::vector<FieldInfo>& fields,
                const CloneMap& map) {
  for (auto& f : fields) f.copy(target, source, map);
}

void FailType(FieldReader& reader, const char* expected, const nlohmann::json& value) {
  reader.Fail(std::string("expected ") + expected + ", got " + value.type_name());
  // An override of Fail that returned would make this undefined behaviour.
  __builtin_unreachable();
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // The demangler allocates its result with malloc, so it is freed once copied; freeing null after
  // a failure does nothing.
  std::free(readable);
  return name;
}

void detail::CheckIntegerRange(const nlohmann::json& v, FieldReader& r, int64_t min, uint64_t max) {
  bool fits;
  if (v.is_number_unsigned())
    fits = v.get<uint64_t>() <= max;
  else
    fits = v.get<int64_t>() >= min && (v.get<int64_t>() < 0 || v.get<uint64_t>() <= max);
  if (!fits)
    r.Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) +
           ", got " + v.dump());
}

void detail::CheckFloatRange(const nlohmann::json& v, FieldReader& r) {
  // 1e39 fits a double but exceeds the largest float, about 3.4e38, so narrowing it later would be
  // undefined.
  if (std::abs(v.get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
    r.Fail("number " + v.dump() + " is too large");
}

bool detail::ReadBool(const nlohmann::json& v, FieldReader& r) {
  if (!v.is_boolean()) FailType(r, "a boolean", v);
  return v.get<bool>();
}

int64_t detail::ReadSigned(const nlohmann::json& v, FieldReader& r, int64_t min, int64_t max) {
  // This holds for signed and unsigned storage but not for floating point, so 3.0 is refused.
  if (!v.is_number_integer()) FailType(r, "an integer", v);
  CheckIntegerRange(v, r, min, static_cast<uint64_t>(max));
  return v.get<int64_t>();
}

uint64_t detail::ReadUnsigned(const nlohmann::json& v, FieldReader& r, uint64_t max) {
  if (!v.is_number_integer()) FailType(r, "an integer", v);
  // Must precede get, which converts unchecked and would turn -1 into 18446744073709551615.
  CheckIntegerRange(v, r, 0, max);
  return v.get<uint64_t>();
}

double detail::ReadNumber(const nlohmann::json& v, FieldReader& r, bool asFloat) {
  if (!v.is_number()) FailType(r, "a number", v);
  if (asFloat) CheckFloatRange(v, r);
  return v.get<double>();
}

std::string detail::ReadString(const nlohmann::json& v, FieldReader& r) {
  if (!v.is_string()) FailType(r, "a string", v);
  return v.get<std::string>();
}

bool detail::IsNull(const nlohmann::json& v) { return v.is_null(); }

bool detail::IsInteger(const nlohmann::json& v) { return v.is_number_integer(); }

std::string detail::ReadMemberName(const nlohmann::json& v, FieldReader& r) {
  if (!v.is_string()) FailType(r, "a member name or number", v);
  return v.get<std::string>();
}

void detail::FailUnknownMember(FieldReader& r, const std::string& name) {
  r.Fail("unknown member \"" + name + "\"");
  __builtin_unreachable();
}

size_t detail::ReadArraySize(const nlohmann::json& v, FieldReader& r) {
  if (!v.is_array()) FailType(r, "an array", v);
  return v.size();
}

const nlohmann::json& detail::ArrayElement(const nlohmann::json& v, size_t index) {
  // Indexing a const array is unchecked, so index must be below the size from ReadArraySize.
  return v[index];
}

void detail::ReadRecord(void* target, const std::vector<FieldInfo>& fields, const nlohmann::json& v,
                        FieldReader& r) {
  // Without this test a null would pass as an object with no keys.
  if (!v.is_object()) FailType(r, "an object", v);
  ReadFields(target, fields, v, r);
}

void FieldTraits<AssetFile>::Read(AssetFile& out, const nlohmann::json& v, FieldReader& r) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (v.is_object() && v.contains("sprite")) {
    const JsonPathStep at(r, "sprite");
    r.Fail("this field takes a file, not a sprite");
  }
  out.file = r.ReadAsset(v);
  const std::filesystem::path file = out.file;
  const std::filesystem::path root = r.AssetsRoot();
  // Purely textual, without touching the disk: root "/a" and file "/a/Sounds/b.wav" give
  // "Sounds/b.wav".
  out.path = root.empty() ? file.generic_string() : file.lexically_relative(root).generic_string();
}

}  // namespace rs
