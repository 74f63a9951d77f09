#include "platform/core/Trace.h"

#include "platform/core/Engine.h"

namespace rs {

Trace::EventSink& Trace::Sink() {
  static EventSink sink;
  return sink;
}

void Trace::Emit(std::string_view ev, const Fields& fields) {
  auto& sink = Sink();
  if (!sink) return;
  Fields line = Fields::object();
  const Engine* engine = Engine::Current();
  line["frame"] = engine ? engine->Time().FrameCount() : 0;
  line["t"] = engine ? engine->Time().Time() : 0.0;
  line["ev"] = ev;
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  sink(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), line);
}

}  // namespace rs
