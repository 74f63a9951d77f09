#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/ColliderBody.h"

namespace rs::detail {
namespace {

// Everything of a broadphase that later results depend on: the pairs in order, how far the
// pair clean-up has come and how far the next one goes, the update counters, the stage lists and
// both trees, node by node.
struct Snapshot {
  std::vector<int> pairs;
  std::vector<int> stages;
  std::vector<unsigned char> trees;
  int cid = 0;
  int cleanup = 0;  // how many pairs the next clean-up looks at, as it computes it
  unsigned updatesCall = 0;
  unsigned updatesDone = 0;
  bool operator==(const Snapshot&) const = default;
};

void AddTree(const btDbvtNode* node, std::vector<unsigned char>& out) {
  if (!node) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&node->volume);
  out.insert(out.end(), bytes, bytes + sizeof node->volume);
  if (node->isinternal()) {
    out.push_back('(');
    AddTree(node->childs[0], out);
    AddTree(node->childs[1], out);
    out.push_back(')');
  } else {
    out.push_back(static_cast<unsigned char>(static_cast<btDbvtProxy*>(node->data)->m_uniqueId));
  }
}

Snapshot Take(btDbvtBroadphase& broadphase) {
  Snapshot s;
  const btBroadphasePairArray& pairs = broadphase.m_paircache->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    s.pairs.push_back(pairs[i].m_pProxy0->m_uniqueId);
    s.pairs.push_back(pairs[i].m_pProxy1->m_uniqueId);
  }
  for (btDbvtProxy* root : broadphase.m_stageRoots) {
    for (btDbvtProxy* p = root; p; p = p->links[1]) s.stages.push_back(p->m_uniqueId);
    s.stages.push_back(-1);
  }
  AddTree(broadphase.m_sets[0].m_root, s.trees);
  AddTree(broadphase.m_sets[1].m_root, s.trees);
  s.cid = broadphase.m_cid;
  s.cleanup = std::min(pairs.size(),
                       std::max(broadphase.m_newpairs, pairs.size() * broadphase.m_cupdates / 100));
  s.updatesCall = broadphase.m_updates_call;
  s.updatesDone = broadphase.m_updates_done;
  return s;
}

// The shortcuts of TreeBroadphase leave every part of the broadphase as Bullet's own
// code leaves it, step after step: objects that rest, drift inside their enlarged bounds, move
// out of them or jump, among them objects that no pair can include (mask 0) and that a pair
// clean-up of few or of many pairs follows.
TEST(TreeBroadphaseTest, MatchesBulletsBroadphaseStepForStep) {
  btDbvtBroadphase bullet;
  TreeBroadphase ours;
  struct Object {
    btBroadphaseProxy* bullet;
    btBroadphaseProxy* ours;
    btVector3 center;
    btVector3 half;
  };
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::vector<Object> objects;
  const int groups[][2] = {{kStaticGroup, kBodyGroup},
                           {kBodyGroup, kStaticGroup | kBodyGroup | kKinematicGroup},
                           {kKinematicGroup, kBodyGroup},
                           {kQueryOnlyGroup, 0}};
  for (int i = 0; i < 60; ++i) {
    const btVector3 center(unit(random) * 6, unit(random) * 2, unit(random) * 6);
    const btVector3 half(0.5f + unit(random) * 0.3f, 0.5f, 0.5f + unit(random) * 0.3f);
    const int* g = groups[i % 4];
    auto make = [&](btDbvtBroadphase& b) {
      return b.createProxy(center - half, center + half, BOX_SHAPE_PROXYTYPE, nullptr, g[0], g[1],
                           nullptr);
    };
    objects.push_back({make(bullet), make(ours), center, half});
  }
  for (int step = 0; step < 400; ++step) {
    for (size_t i = 0; i < objects.size(); ++i) {
      Object& o = objects[i];
      const bool pairless = i % 4 == 3;
      // Bodies move for a while and then mostly sleep, so that later the pairs are many and the
      // new ones few: then what the searches of the pairless objects count sizes the clean-up.
      const bool settled = !pairless && step >= 150;
      const int kind = settled ? ((step + static_cast<int>(i)) % 5 == 0 ? 1 : 0)
                               : (step + static_cast<int>(i)) % 7;
      if (kind == 0) continue;  // asleep: not updated at all
      if (kind == 6 && step % 50 == 0)
        o.center = btVector3(unit(random) * 6, unit(random) * 2, unit(random) * 6);  // a jump
      else if (kind >= 3 || pairless)
        o.center += btVector3(unit(random), unit(random), unit(random)) * 0.08f;
      // kinds 1 and 2 rest: the same bounds again, handed over as a body at rest hands them
      bullet.setAabb(o.bullet, o.center - o.half, o.center + o.half, nullptr);
      if (kind <= 2)
        ours.SetBoundsAgain(o.ours, o.center - o.half, o.center + o.half, nullptr);
      else
        ours.setAabb(o.ours, o.center - o.half, o.center + o.half, nullptr);
    }
    ASSERT_EQ(Take(bullet), Take(ours)) << "before the pair update of step " << step;
    bullet.calculateOverlappingPairs(nullptr);
    ours.calculateOverlappingPairs(nullptr);
    ASSERT_EQ(Take(bullet), Take(ours)) << "after the pair update of step " << step;
  }
  EXPECT_GT(bullet.m_paircache->getNumOverlappingPairs(), 0);
  for (Object& o : objects) {
    bullet.destroyProxy(o.bullet, nullptr);
    ours.destroyProxy(o.ours, nullptr);
  }
}

}  // namespace
}  // namespace rs::detail
