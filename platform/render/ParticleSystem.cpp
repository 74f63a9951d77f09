#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/ServiceState.h"
#include "platform/core/Transform.h"
#include "platform/math/PortableMath.h"
#include "platform/routines/Clock.h"

namespace rs {

namespace {

// How many systems an engine has made.
struct SystemCount {
  uint32_t made = 0;
};

// Every system of an engine gets a different stream, in the order the engine makes them, which a
// run repeats whatever other engines do meanwhile.
uint32_t NextSystemSeed() {
  static SystemCount withoutWorld;  // systems made outside any engine's call
  SystemCount* count =
      Engine::Current() ? &ServiceState<SystemCount>::Of(*Engine::Current()) : &withoutWorld;
  uint32_t z = ++count->made * 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

ParticleSystem::ParticleSystem() : random_(NextSystemSeed()) {}

float ParticleSystem::NextUnit() {
  // PCG-style step: a 32-bit LCG with an output permutation, 24 bits to a float in [0, 1).
  random_ = random_ * 747796405u + 2891336453u;
  uint32_t word = ((random_ >> ((random_ >> 28u) + 4u)) ^ random_) * 277803737u;
  word = (word >> 22u) ^ word;
  return static_cast<float>(word >> 8) * (1.0f / 16777216.0f);
}

Vector3 ParticleSystem::NextDirection() {
  const float z = NextUnit() * 2 - 1;
  const float angle = NextUnit() * 2 * std::numbers::pi_v<float>;
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return Vector3(r * PortableMath::Cos(angle), r * PortableMath::Sin(angle), z);
}

void ParticleSystem::Emit(int count) {
  if (count < 1 || !(startLifetime > 0)) return;
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  const Vector3 origin = GetTransform().Position();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = NextDirection() * startSpeed;
    p.size = Vector3(startSize, startSize, startSizeZ);
    p.color = startColor;
    p.lifetime = startLifetime;
    particles_.push_back(p);
  }
}

void ParticleSystem::OnEnable() { Emit(burstCount); }

void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Update() {
  if (particles_.empty()) return;
  const float dt = Time().DeltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Reflect(FieldList<ParticleSystem>& f) {
  f.Field("startLifetime", &ParticleSystem::startLifetime);
  f.Field("startSpeed", &ParticleSystem::startSpeed);
  f.Field("startSize", &ParticleSystem::startSize);
  f.Field("startSizeZ", &ParticleSystem::startSizeZ);
  f.Field("startColor", &ParticleSystem::startColor);
  f.Count("burstCount", &ParticleSystem::burstCount, kMaxBurstCount);
}

}  // namespace rs
