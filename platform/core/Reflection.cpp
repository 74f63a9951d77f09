#include "platform/core/Reflection.h"

namespace rs {

void ReadFields(void* target, const std::vector<FieldInfo>& fields, const nlohmann::json& value,
                FieldReader& reader, std::string_view skipKey) {
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!skipKey.empty() && it.key() == skipKey) continue;
    const FieldInfo* field = nullptr;
    for (auto& f : fields)
      if (f.name == it.key()) field = &f;
    reader.PushKey(it.key());
    if (!field) reader.Fail("unknown field \"" + it.key() + "\"");
    field->read(target, it.value(), reader);
    reader.Pop();
  }
}

void CopyFields(void* target, const void* source, const std::vector<FieldInfo>& fields,
                const CloneMap& map) {
  for (auto& f : fields) f.copy(target, source, map);
}

void FailType(FieldReader& reader, const char* expected, const nlohmann::json& value) {
  reader.Fail(std::string("expected ") + expected + ", got " + value.type_name());
  __builtin_unreachable();
}

}  // namespace rs
