#include <gtest/gtest.h>

#include <string>

#include "core/Message.h"
#include "engine/GameObject.h"
#include "engine/World.h"

using namespace Engine;

namespace {
struct Receiver : Component {
  std::string log;
  void Ping() { log += "ping "; }
  void Add(float amount) { log += "add " + std::to_string(static_cast<int>(amount * 10)) + " "; }
  void Take(GameObject* from) { log += "take " + (from ? from->name() : std::string("null")) + " "; }
  KRV_MESSAGES(Receiver, KRV_MESSAGE(Receiver, Ping), KRV_MESSAGE(Receiver, Add), KRV_MESSAGE(Receiver, Take))
};
struct OtherReceiver : Component {
  int pings = 0;
  void Ping() { ++pings; }
  KRV_MESSAGES(OtherReceiver, KRV_MESSAGE(OtherReceiver, Ping))
};
struct Deaf : Component {};
}  // namespace

TEST(Message, NamesAreInternedOnce) {
  EXPECT_EQ(MessageId::Of("AddScore"), MessageId::Of(std::string("Add") + "Score"));
  EXPECT_NE(MessageId::Of("AddScore"), MessageId::Of("addscore"));
  EXPECT_EQ(MessageId::Of("GameOver").Name(), "GameOver");
}

TEST(Message, ReachesEveryComponentWithThatOperationAndNoOther) {
  World w;
  auto* target = w.CreateObject("target");
  auto* from = w.CreateObject("block");
  target->AddComponent<Deaf>();
  auto* r = target->AddComponent<Receiver>();
  auto* other = target->AddComponent<OtherReceiver>();
  struct Case {
    const char* message;
    MessageArg arg;
    const char* log;
  } cases[] = {
      {"Ping", MessageArg::None(), "ping "},
      {"Ping", MessageArg::Number(1.5), "ping "},  // an operation without a parameter ignores the argument
      {"Ping", MessageArg::Object(from), "ping "},
      {"Add", MessageArg::Number(1.5), "add 15 "},
      {"Take", MessageArg::Object(from), "take block "},
      {"Nothing", MessageArg::Number(2), ""},  // nobody has it: ignored
  };
  for (auto& c : cases) {
    r->log.clear();
    target->SendMessage(c.message, c.arg);
    EXPECT_EQ(r->log, c.log) << c.message;
  }
  EXPECT_EQ(other->pings, 3);
  target->SendMessage(MessageId::Of("Ping"));  // an id interned beforehand works the same
  EXPECT_EQ(other->pings, 4);
}

TEST(Message, AComponentDestroyedThisFrameHearsNothing) {
  World w;
  auto* go = w.CreateObject("go");
  auto* r = go->AddComponent<OtherReceiver>();
  w.Destroy(r);
  go->SendMessage("Ping");
  EXPECT_EQ(r->pings, 0);
}
