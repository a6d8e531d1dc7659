#include <gtest/gtest.h>

#include "engine/geometry/FlatMeshBuilder.h"

using Engine::Color;
using Engine::FlatMeshBuilder;
using Engine::Vec3;

TEST(FlatMeshBuilder, EveryFaceHasItsOwnVerticesNormalAndColour) {
  FlatMeshBuilder b("Part");
  const Color red(1, 0, 0), blue(0, 0, 1);
  // Two faces sharing the edge a-c, at right angles to each other.
  Vec3 a(0, 0, 0), c(1, 1, 0);
  b.Tri(a, Vec3(1, 0, 0), c, red);
  b.Tri(a, c, Vec3(0, 1, 1), blue);
  auto mesh = b.Done();
  EXPECT_EQ(mesh->name, "Part");
  ASSERT_EQ(mesh->vertices.size(), 6u);
  EXPECT_EQ(mesh->triangles, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mesh->normals[i], Vec3(0, 0, 1)) << i;  // counter-clockwise seen from +Z
    EXPECT_EQ(mesh->colors[i], red);
    EXPECT_NEAR(glm::length(mesh->normals[3 + i]), 1.0f, 1e-6f);
    EXPECT_EQ(mesh->colors[3 + i], blue);
  }
  EXPECT_NE(mesh->normals[3], mesh->normals[0]);  // the shared edge's vertices are not shared
  EXPECT_TRUE(FlatMeshBuilder("Empty").Done()->vertices.empty());
}

TEST(FlatMeshBuilder, QuadsAreTwoTrianglesAndTwoSidedPartsFaceBothWays) {
  FlatMeshBuilder b("Wing");
  Vec3 p0(0, 0, 0), p1(1, 0, 0), p2(1, 0, 1), p3(0, 0, 1);
  b.Quad(p0, p1, p2, p3);
  b.TwoSidedQuad(p0, p1, p2, p3, Color(0, 1, 0));
  auto mesh = b.Done();
  ASSERT_EQ(mesh->vertices.size(), 18u);  // 2 + 4 triangles
  EXPECT_EQ(mesh->colors[0], Color::White());
  const Vec3 down(0, -1, 0);
  for (int i : {0, 3}) EXPECT_EQ(mesh->normals[i], down) << i;
  // The two-sided quad: each half once per side.
  EXPECT_EQ(mesh->normals[6], down);
  EXPECT_EQ(mesh->normals[9], -down);
  EXPECT_EQ(mesh->normals[12], down);
  EXPECT_EQ(mesh->normals[15], -down);
  EXPECT_EQ(mesh->vertices[15], p0);
  EXPECT_EQ(mesh->vertices[16], p3);
  EXPECT_EQ(mesh->vertices[17], p2);
}
