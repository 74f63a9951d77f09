/*
 * Turns JSON values into rotations, colours, curves and layer masks, checking shape and range
 * before converting. The rotation, colour and curve readers share ReadFloats for their
 * fixed-length number lists. The code after a Fail or FailType uses the value as already checked,
 * so it relies on those calls not returning.
 */
#include "platform/core/MathFields.h"

#include <climits>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace rs {

// Writes into `out` element by element, so a fault at index 2 leaves the first two already
// overwritten. The readers below pass local buffers, which keeps their target unchanged in that
// case.
void detail::ReadFloats(float* out, int count, const nlohmann::json& value, FieldReader& reader) {
  const std::string expected = "an array of " + std::to_string(count) + " numbers";
  if (!value.is_array()) FailType(reader, expected.c_str(), value);
  if (static_cast<int>(value.size()) != count)
    reader.Fail("expected " + expected + ", got " + std::to_string(value.size()));
  for (int i = 0; i < count; ++i) {
    const JsonPathStep at(reader, static_cast<size_t>(i));
    if (!value[i].is_number()) FailType(reader, "a number", value[i]);
    CheckFloatRange(value[i], reader);
    out[i] = value[i].get<float>();
  }
}

void FieldTraits<Quaternion>::Read(Quaternion& out, const nlohmann::json& v, FieldReader& r) {
  Vector3 degrees;
  // Filling three floats from the address of the first needs Vector3 to keep its components next
  // to each other.
  detail::ReadFloats(&degrees[0], 3, v, r);
  out = Euler(degrees);
}

void FieldTraits<Color>::Read(Color& out, const nlohmann::json& v, FieldReader& r) {
  if (v.is_string()) {
    auto parsed = Color::FromHex(v.get<std::string>());
    if (!parsed) r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    out = *parsed;
    return;
  }
  if (!v.is_array()) FailType(r, "a colour [r,g,b,a] or \"#RRGGBB\"", v);
  if (v.size() != 3 && v.size() != 4)
    r.Fail("expected a colour [r,g,b] or [r,g,b,a], got " + std::to_string(v.size()) + " numbers");
  // Alpha starts at 1, so [1, 0, 0] becomes {1, 0, 0, 1}; a fourth number overwrites it.
  float c[4] = {0, 0, 0, 1};
  detail::ReadFloats(c, static_cast<int>(v.size()), v, r);
  out = {c[0], c[1], c[2], c[3]};
}

void FieldTraits<AnimationCurve>::Read(AnimationCurve& out, const nlohmann::json& v,
                                       FieldReader& r) {
  if (v.is_string()) {
    const auto text = v.get<std::string>();
    if (text == "linear") {
      out = AnimationCurve::Linear(0, 0, 1, 1);
    } else if (text == "easeInOut") {
      out = AnimationCurve::EaseInOut(0, 0, 1, 1);
    } else if (text.rfind("constant:", 0) == 0) {
      try {
        size_t used = 0;
        const float value = std::stof(text.substr(9), &used);
        // The prefix is 9 characters: "constant:2.5" leaves "2.5" and uses all 3. "constant:2.5x"
        // uses 3 of 4 and is thrown to the handler below, which also turns stof's own exceptions
        // into the same message.
        if (used != text.size() - 9) throw std::invalid_argument(text);
        out = AnimationCurve::Constant(0, 1, value);
      } catch (const std::exception&) {
        r.Fail("bad constant curve \"" + text + "\"");
      }
    } else {
      r.Fail("unknown curve \"" + text + "\"");
    }
    return;
  }
  if (!v.is_object() || !v.contains("keys"))
    r.Fail("expected a curve: \"linear\", \"easeInOut\", \"constant:V\" or {\"keys\": [...]}");
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "keys") {
      const JsonPathStep at(r, it.key());
      r.Fail("unknown key \"" + it.key() + "\" in a curve");
    }
  std::vector<Keyframe> keys;
  const JsonPathStep atKeys(r, "keys");
  if (!v["keys"].is_array()) FailType(r, "an array of keys", v["keys"]);
  const auto& list = v["keys"];
  for (size_t i = 0; i < list.size(); ++i) {
    const JsonPathStep at(r, i);
    // The tangents stay 0 when only time and value are given: [0.5, 1] becomes {0.5, 1, 0, 0}.
    float k[4] = {0, 0, 0, 0};
    if (!list[i].is_array() || (list[i].size() != 2 && list[i].size() != 4))
      r.Fail("expected a key [time, value] or [time, value, inTangent, outTangent]");
    detail::ReadFloats(k, static_cast<int>(list[i].size()), list[i], r);
    keys.push_back({k[0], k[1], k[2], k[3]});
  }
  out = AnimationCurve(std::move(keys));
}

void FieldTraits<LayerMask>::Read(LayerMask& out, const nlohmann::json& v, FieldReader& r) {
  if (v.is_number_integer()) {
    // -1 is "everything", as an int mask reads.
    detail::CheckIntegerRange(v, r, INT32_MIN, UINT32_MAX);
    // int64_t holds both ends of the accepted range; the cast then wraps modulo 2^32, so -1 sets
    // all 32 bits.
    out.value = static_cast<uint32_t>(v.get<int64_t>());
    return;
  }
  if (!v.is_array()) FailType(r, "an array of layers or a mask", v);
  out.value = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number_integer() || v[i].get<int64_t>() < 0 || v[i].get<int64_t>() > 31) {
      const JsonPathStep at(r, i);
      r.Fail("expected a layer number 0-31, got " + v[i].dump());
    }
    // [0, 2, 2] gives 1 | 4 = 5, a repeated layer changing nothing. The check above keeps the
    // shift below the 32-bit width.
    out.value |= 1u << v[i].get<int64_t>();
  }
}

}  // namespace rs
