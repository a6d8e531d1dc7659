#include "content/store/PlaneModels.h"

#include <array>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/GameObject.h"
#include "engine/geometry/FlatMeshBuilder.h"

namespace Korvanta::Content {

using Engine::Color;
using Engine::FlatMeshBuilder;
using Engine::Vec3;

namespace {

// A fuselage: an eight-faced spindle from the nose to the tail with its widest section at midZ.
void Fuselage(FlatMeshBuilder& b, float noseZ, float midZ, float tailZ, float halfWidth, float top, float bottom,
              const Color& col, const Color& belly) {
  Vec3 nose(0, 0, noseZ), tail(0, top * 0.3f, tailZ);
  Vec3 up(0, top, midZ), down(0, -bottom, midZ), left(-halfWidth, 0, midZ), right(halfWidth, 0, midZ);
  b.Tri(nose, up, right, col);
  b.Tri(nose, right, down, belly);
  b.Tri(nose, down, left, belly);
  b.Tri(nose, left, up, col);
  b.Tri(tail, right, up, col);
  b.Tri(tail, down, right, belly);
  b.Tri(tail, left, down, belly);
  b.Tri(tail, up, left, col);
}

// A canopy bump on top of the fuselage.
void Canopy(FlatMeshBuilder& b, float z0, float z1, float y, float halfWidth, float height, const Color& col) {
  Vec3 front(0, y, z0), back(0, y, z1), peak(0, y + height, (z0 + z1) * 0.5f);
  Vec3 l(-halfWidth, y, (z0 + z1) * 0.5f), r(halfWidth, y, (z0 + z1) * 0.5f);
  b.Tri(front, peak, r, col);
  b.Tri(front, l, peak, col);
  b.Tri(back, r, peak, col);
  b.Tri(back, peak, l, col);
}

// A pair of mirrored wing panels: root from rootFront to rootBack at x = rootX, tip from tipFront
// to tipBack at x = tipX, raised by tipY at the tip.
void Wings(FlatMeshBuilder& b, float y, float rootX, float rootFront, float rootBack, float tipX, float tipFront,
           float tipBack, float tipY, const Color& col) {
  for (float s : {-1.0f, 1.0f}) {
    Vec3 r0(rootX * s, y, rootFront), r1(rootX * s, y, rootBack);
    Vec3 t0(tipX * s, y + tipY, tipFront), t1(tipX * s, y + tipY, tipBack);
    b.TwoSidedQuad(r0, t0, t1, r1, col);
  }
}

// A vertical fin at x, leaning outwards by `lean` (a V tail leans a lot).
void Fin(FlatMeshBuilder& b, float x, float y, float z0, float z1, float height, float lean, const Color& col) {
  Vec3 base0(x, y, z0), base1(x, y, z1), top(x + lean, y + height, z1 + (z0 - z1) * 0.25f);
  b.TwoSided(base0, top, base1, col);
}

// A two-bladed propeller disc in front of the nose.
void Propeller(FlatMeshBuilder& b, float z, float radius, const Color& col) {
  Vec3 hub(0, 0, z);
  b.TwoSided(hub + Vec3(-0.02f, 0, 0), hub + Vec3(0.02f, radius, 0), hub + Vec3(-0.02f, radius, 0), col);
  b.TwoSided(hub + Vec3(0.02f, 0, 0), hub + Vec3(-0.02f, -radius, 0), hub + Vec3(0.02f, -radius, 0), col);
}

std::shared_ptr<Engine::Mesh> Build(int index) {
  FlatMeshBuilder b("Plane" + std::to_string(index));
  switch (index) {
    case 0: {  // Sparrow: straight wings, one fin, a propeller. White and orange.
      Color body(0.95f, 0.95f, 0.97f), wing(1.0f, 0.55f, 0.15f), glass(0.3f, 0.55f, 0.8f);
      Fuselage(b, 0.4f, 0.05f, -0.42f, 0.09f, 0.1f, 0.08f, body, body);
      Canopy(b, 0.18f, -0.02f, 0.07f, 0.05f, 0.06f, glass);
      Wings(b, 0, 0.05f, 0.14f, -0.06f, 0.44f, 0.1f, -0.06f, 0.03f, wing);
      Wings(b, 0.02f, 0.02f, -0.3f, -0.42f, 0.16f, -0.34f, -0.42f, 0, wing);
      Fin(b, 0, 0.03f, -0.28f, -0.42f, 0.16f, 0, wing);
      Propeller(b, 0.42f, 0.12f, Color(0.2f, 0.2f, 0.22f));
      break;
    }
    case 1: {  // Swift: swept wings, slim body. Sky blue and white.
      Color body(0.2f, 0.55f, 0.95f), wing(0.92f, 0.95f, 1.0f), glass(0.1f, 0.15f, 0.3f);
      Fuselage(b, 0.45f, 0.1f, -0.42f, 0.08f, 0.09f, 0.07f, body, wing);
      Canopy(b, 0.28f, 0.08f, 0.06f, 0.045f, 0.05f, glass);
      Wings(b, 0, 0.05f, 0.18f, -0.05f, 0.43f, -0.18f, -0.3f, 0.04f, wing);
      Wings(b, 0.02f, 0.03f, -0.26f, -0.4f, 0.17f, -0.38f, -0.44f, 0.02f, body);
      Fin(b, 0, 0.04f, -0.22f, -0.42f, 0.18f, 0, body);
      break;
    }
    case 2: {  // Dart: a pure delta, no tailplane. Red and charcoal.
      Color body(0.85f, 0.12f, 0.12f), wing(0.22f, 0.22f, 0.25f), glass(0.9f, 0.8f, 0.3f);
      Fuselage(b, 0.45f, 0.05f, -0.4f, 0.07f, 0.08f, 0.06f, body, wing);
      Canopy(b, 0.26f, 0.1f, 0.05f, 0.04f, 0.05f, glass);
      Wings(b, 0, 0.04f, 0.25f, -0.38f, 0.4f, -0.3f, -0.4f, 0, body);
      Fin(b, 0, 0.04f, -0.15f, -0.4f, 0.17f, 0, wing);
      break;
    }
    case 3: {  // Twin: broad swept wings and two canted fins. Forest green.
      Color body(0.15f, 0.55f, 0.25f), wing(0.7f, 0.85f, 0.3f), fin(0.1f, 0.3f, 0.15f);
      Fuselage(b, 0.42f, 0.0f, -0.42f, 0.11f, 0.08f, 0.07f, body, wing);
      Canopy(b, 0.24f, 0.06f, 0.06f, 0.05f, 0.05f, Color(0.2f, 0.2f, 0.3f));
      Wings(b, 0, 0.08f, 0.15f, -0.2f, 0.44f, -0.1f, -0.3f, 0.0f, wing);
      Wings(b, 0.01f, 0.08f, -0.3f, -0.42f, 0.2f, -0.36f, -0.42f, 0, wing);
      Fin(b, 0.08f, 0.02f, -0.24f, -0.4f, 0.17f, 0.05f, fin);
      Fin(b, -0.08f, 0.02f, -0.24f, -0.4f, 0.17f, -0.05f, fin);
      break;
    }
    case 4: {  // Biplane: two straight wings with struts, a propeller. Yellow and brown.
      Color body(0.95f, 0.8f, 0.15f), wing(0.98f, 0.9f, 0.45f), wood(0.45f, 0.28f, 0.12f);
      Fuselage(b, 0.36f, 0.0f, -0.42f, 0.09f, 0.09f, 0.08f, body, body);
      Wings(b, -0.04f, 0.05f, 0.16f, 0.0f, 0.42f, 0.16f, 0.0f, 0, wing);
      Wings(b, 0.16f, 0.0f, 0.2f, 0.04f, 0.42f, 0.2f, 0.04f, 0, wing);
      for (float s : {-1.0f, 1.0f})
        b.TwoSidedQuad(Vec3(0.3f * s, -0.04f, 0.1f), Vec3(0.3f * s, 0.16f, 0.12f), Vec3(0.3f * s, 0.16f, 0.1f),
                       Vec3(0.3f * s, -0.04f, 0.08f), wood);
      Wings(b, 0.02f, 0.02f, -0.3f, -0.42f, 0.15f, -0.34f, -0.42f, 0, wing);
      Fin(b, 0, 0.04f, -0.3f, -0.42f, 0.14f, 0, wood);
      Propeller(b, 0.38f, 0.11f, wood);
      break;
    }
    case 5: {  // Canard: small fore-wings and a rear delta. Violet and white.
      Color body(0.55f, 0.25f, 0.85f), wing(0.95f, 0.92f, 1.0f), glass(0.2f, 0.9f, 0.9f);
      Fuselage(b, 0.45f, 0.1f, -0.42f, 0.08f, 0.09f, 0.07f, body, wing);
      Canopy(b, 0.3f, 0.12f, 0.06f, 0.045f, 0.05f, glass);
      Wings(b, 0.01f, 0.05f, 0.3f, 0.2f, 0.2f, 0.22f, 0.18f, 0.02f, body);
      Wings(b, 0, 0.05f, 0.02f, -0.4f, 0.42f, -0.3f, -0.42f, 0.0f, wing);
      Fin(b, 0, 0.04f, -0.2f, -0.42f, 0.17f, 0, body);
      break;
    }
    case 6: {  // Falcon: forward-swept wings. Teal and orange tips.
      Color body(0.1f, 0.6f, 0.6f), wing(0.15f, 0.75f, 0.7f), tip(1.0f, 0.5f, 0.2f);
      Fuselage(b, 0.45f, 0.05f, -0.42f, 0.08f, 0.09f, 0.07f, body, body);
      Canopy(b, 0.26f, 0.08f, 0.06f, 0.045f, 0.05f, Color(0.15f, 0.15f, 0.2f));
      Wings(b, 0, 0.05f, -0.05f, -0.2f, 0.36f, 0.12f, 0.02f, 0.02f, wing);
      Wings(b, 0.02f, 0.36f, 0.12f, 0.02f, 0.44f, 0.16f, 0.08f, 0.01f, tip);
      Wings(b, 0.02f, 0.03f, -0.3f, -0.42f, 0.16f, -0.36f, -0.42f, 0, wing);
      Fin(b, 0, 0.04f, -0.26f, -0.42f, 0.17f, 0, tip);
      break;
    }
    case 7: {  // Glider: long thin wings and a V tail. Silver and navy.
      Color body(0.8f, 0.82f, 0.86f), wing(0.9f, 0.92f, 0.95f), accent(0.1f, 0.15f, 0.45f);
      Fuselage(b, 0.45f, 0.15f, -0.44f, 0.06f, 0.07f, 0.06f, body, body);
      Canopy(b, 0.32f, 0.12f, 0.05f, 0.04f, 0.05f, accent);
      Wings(b, 0, 0.04f, 0.12f, 0.02f, 0.45f, 0.06f, 0.0f, 0.06f, wing);
      Fin(b, 0.02f, 0.02f, -0.3f, -0.44f, 0.14f, 0.12f, accent);
      Fin(b, -0.02f, 0.02f, -0.3f, -0.44f, 0.14f, -0.12f, accent);
      break;
    }
    case 8: {  // Raven: a tailless flying wing. Black and gold.
      Color body(0.12f, 0.12f, 0.14f), wing(0.18f, 0.18f, 0.2f), gold(0.95f, 0.75f, 0.2f);
      Fuselage(b, 0.3f, 0.0f, -0.2f, 0.12f, 0.07f, 0.05f, body, body);
      Canopy(b, 0.16f, -0.02f, 0.05f, 0.06f, 0.04f, gold);
      Wings(b, 0, 0.1f, 0.18f, -0.16f, 0.45f, -0.14f, -0.3f, 0.02f, wing);
      for (float s : {-1.0f, 1.0f})
        b.TwoSided(Vec3(0.38f * s, 0.02f, -0.2f), Vec3(0.45f * s, 0.02f, -0.3f), Vec3(0.45f * s, 0.02f, -0.14f), gold);
      break;
    }
    default: {  // Arrow: a long needle with small cropped wings. Hot pink and white.
      Color body(0.95f, 0.3f, 0.6f), wing(1.0f, 0.95f, 0.97f), accent(0.35f, 0.1f, 0.25f);
      Fuselage(b, 0.45f, 0.0f, -0.45f, 0.06f, 0.07f, 0.06f, body, wing);
      Canopy(b, 0.3f, 0.14f, 0.05f, 0.035f, 0.045f, accent);
      Wings(b, 0, 0.04f, 0.0f, -0.25f, 0.3f, -0.18f, -0.28f, 0.0f, wing);
      Wings(b, 0.01f, 0.03f, 0.26f, 0.2f, 0.12f, 0.22f, 0.2f, 0.0f, body);
      Fin(b, 0, 0.04f, -0.28f, -0.45f, 0.17f, 0, accent);
      Fin(b, 0, -0.04f, -0.32f, -0.45f, -0.1f, 0, accent);
      break;
    }
  }
  return b.Done();
}

std::shared_ptr<Engine::Material> PlaneMaterial() {
  static auto material = [] {
    auto m = std::make_shared<Engine::Material>();
    m->name = "PlaneModel";  // white: the vertex colours are the plane's colours
    return m;
  }();
  return material;
}

}  // namespace

std::shared_ptr<Engine::Mesh> PlaneMesh(int index) {
  static std::array<std::shared_ptr<Engine::Mesh>, kPlaneCount> meshes;
  static std::mutex building;  // worlds on several threads share the meshes
  if (index < 0 || index >= kPlaneCount) index = 0;
  std::lock_guard lock(building);
  if (!meshes[index]) meshes[index] = Build(index);
  return meshes[index];
}

Engine::Prefab PlaneModel(int index) {
  if (index < 0 || index >= kPlaneCount) index = 0;
  return {"Plane" + std::to_string(index), [index](Engine::World& w) {
            auto* plane = w.CreateObject("Plane" + std::to_string(index));
            plane->AddComponent<Engine::MeshFilter>()->mesh = PlaneMesh(index);
            plane->AddComponent<Engine::MeshRenderer>()->sharedMaterial = PlaneMaterial();
            return plane;
          }};
}

}  // namespace Korvanta::Content
