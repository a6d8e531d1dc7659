#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace Engine::Ui {

namespace {

struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool raycasts = true;
};

GroupState Apply(GroupState s, const GameObject* go) {
  for (auto* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    s.interactable = s.interactable && g->interactable;
    s.raycasts = s.raycasts && g->blocksRaycasts;
  }
  return s;
}

void Visit(GameObject* go, const Rect& parentRect, GroupState groups, int canvasIndex, bool isRoot,
           std::vector<ElementVisit>& out) {
  if (!go->activeInHierarchy() || go->isDestroyed()) return;
  Rect r = parentRect;
  auto* rt = go->GetComponent<RectTransform>();
  if (!isRoot && rt && !go->GetComponent<Canvas>()) r = rt->RectIn(parentRect);
  groups = Apply(groups, go);
  if (rt || isRoot) out.push_back({go, r, groups.alpha, groups.interactable, groups.raycasts, canvasIndex});
  for (auto* ch : go->children()) Visit(ch, r, groups, canvasIndex, false, out);
}

bool CatchesPointers(const GameObject* go) {
  for (auto* g : go->GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  if (auto* b = go->GetComponent<Button>(); b && b->enabled()) return true;
  if (auto* f = go->GetComponent<TextField>(); f && f->enabled()) return true;
  return false;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out;
}

}  // namespace

std::vector<ElementVisit> VisitShownElements(const World& world) {
  std::vector<ElementVisit> out;
  auto canvases = Canvas::RootCanvases(world);
  for (size_t i = 0; i < canvases.size(); ++i) {
    // Groups above the canvas still count.
    GroupState groups;
    for (auto* p = canvases[i]->gameObject()->parent(); p; p = p->parent()) groups = Apply(groups, p);
    Visit(canvases[i]->gameObject(), canvases[i]->area(), groups, static_cast<int>(i), true, out);
  }
  return out;
}

GameObject* RaycastAt(const World& world, float px, float py) {
  const float s = Screen::Of(world).scale();
  GameObject* hit = nullptr;
  for (auto& v : VisitShownElements(world))
    if (v.groupBlocksRaycasts && CatchesPointers(v.object) && v.rect.Scaled(s).Contains(px, py)) hit = v.object;
  return hit;
}

Color DrawColorOf(const ElementVisit& v, const Image& img) {
  Color c = img.color;
  if (img.material) {
    const Color& m = img.material->color;
    c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
  }
  c.a *= v.groupAlpha;
  // A button that cannot be pressed reads as such: its face is drawn dimmed.
  if (auto* btn = v.object->GetComponent<Button>(); btn && !btn->interactable) {
    c.r *= 0.55f;
    c.g *= 0.55f;
    c.b *= 0.55f;
  }
  return c;
}

std::vector<DrawItem> CollectDrawList(const World& world) {
  std::vector<DrawItem> out;
  const float s = Screen::Of(world).scale();
  for (auto& v : VisitShownElements(world)) {
    if (auto* img = v.object->GetComponent<Image>(); img && img->enabled()) {
      out.push_back(
          {DrawItem::Kind::Image, v.object, img, nullptr, v.rect.Scaled(s), DrawColorOf(v, *img), 0, v.canvasIndex});
    }
    if (auto* txt = v.object->GetComponent<Text>(); txt && txt->enabled()) {
      Color c = txt->color;
      c.a *= v.groupAlpha;
      out.push_back(
          {DrawItem::Kind::Text, v.object, nullptr, txt, v.rect.Scaled(s), c, txt->fontSize * s, v.canvasIndex});
    }
  }
  return out;
}

std::vector<ElementInfo> ShownElements(const World& world) {
  std::vector<ElementInfo> out;
  const float s = Screen::Of(world).scale();
  for (auto& v : VisitShownElements(world)) {
    ElementInfo info;
    info.path = v.object->Path();
    info.rect = v.rect.Scaled(s);
    info.alpha = v.groupAlpha;
    auto* img = v.object->GetComponent<Image>();
    auto* txt = v.object->GetComponent<Text>();
    auto* btn = v.object->GetComponent<Button>();
    auto* field = v.object->GetComponent<TextField>();
    info.kind = btn ? "Button" : field ? "TextField" : img ? "Image" : txt ? "Text" : "Rect";
    if (txt) info.text = txt->text;
    if (img && img->fillMethod != FillMethod::None) info.fill = img->fillAmount();
    if (btn) info.interactable = btn->IsInteractable();
    if (field && !btn) {
      info.interactable = field->IsInteractable();
      info.focused = field->focused();
    }
    out.push_back(std::move(info));
  }
  return out;
}

std::string FormatElement(const ElementInfo& info) {
  std::string line = info.path + " " + info.kind;
  if (info.text) line += " text=\"" + Escape(*info.text) + "\"";
  if (info.fill) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " fill=%.3f", static_cast<double>(*info.fill));
    line += buf;
  }
  if (info.interactable) line += *info.interactable ? " interactable=true" : " interactable=false";
  if (info.focused) line += " focused=true";
  if (info.alpha < 0.999f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " alpha=%.2f", static_cast<double>(info.alpha));
    line += buf;
  }
  return line;
}

GameObject* FindByPath(const World& world, std::string_view path) {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto* r : world.roots()) {
    if (r->isDestroyed() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (auto* f = r->Find(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

bool IsShownElement(const GameObject* go) {
  if (!go || !go->activeInHierarchy() || go->isDestroyed()) return false;
  auto* rt = go->GetComponent<RectTransform>();
  return rt && rt->canvas() != nullptr;
}

}  // namespace Engine::Ui
