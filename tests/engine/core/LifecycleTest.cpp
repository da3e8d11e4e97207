/*
 * Checks the order and timing of component callbacks, object activation, destruction, templates,
 * scene loads and event subscriptions. Recorder components append to the shared gLog as the world
 * steps, and Take copies that log and empties it, so a check sees just what happened since the
 * last Take. Tests with an exact expected list pin the full order, while the others search or
 * count entries because unrelated callbacks share the log. The last test manages its own worlds to
 * check which one counts as current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Records every lifecycle call as "name:Hook" in one shared log, so tests can assert order.
std::vector<std::string> gLog;

class Recorder : public Component {
  public:
    explicit Recorder(std::string id) : id(std::move(id)) {}
    std::string id;
    // Optional hooks that run inside Awake and Update, after the entry is logged. An empty
    // function is skipped, so a Recorder without hooks only logs.
    std::function<void(Recorder&)> onAwake, onUpdate;

  protected:
    void Awake() override {
        gLog.push_back(id + ":Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { gLog.push_back(id + ":OnEnable"); }
    void Start() override { gLog.push_back(id + ":Start"); }
    void FixedUpdate() override { gLog.push_back(id + ":FixedUpdate"); }
    void Update() override {
        gLog.push_back(id + ":Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { gLog.push_back(id + ":LateUpdate"); }
    void OnDisable() override { gLog.push_back(id + ":OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ":OnDestroy"); }
    void OnApplicationQuit() override { gLog.push_back(id + ":OnApplicationQuit"); }
};

class Lifecycle : public TestWorld {
  protected:
    // gLog is a global and would carry entries from one test into the next, so it is cleared
    // before each test body.
    void SetUp() override {
        TestWorld::SetUp();
        gLog.clear();
    }
    // Copies before clearing, so the returned list stays valid while new entries build up. Calling
    // it without using the result throws away setup noise.
    std::vector<std::string> Take() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, FirstFrameOrderAndFixedSteps) {
    auto* go = Make("a");
    go->AddComponent<Recorder>("a");
    // Outside a batch, Awake and OnEnable run inside AddComponent itself, before any frame. Start
    // is missing here because it waits for the first step.
    EXPECT_EQ(Take(), (Log{"a:Awake", "a:OnEnable"}));
    // 0.05 s of frame time holds two fixed steps of 0.02 s.
    Step(1, 0.05f);
    EXPECT_EQ(Take(),
              (Log{"a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    // Quit by itself logs only the quit hook: no OnDisable or OnDestroy comes with it.
    world->Quit();
    EXPECT_EQ(Take(), (Log{"a:OnApplicationQuit"}));
}

TEST_F(Lifecycle, DisabledInAwakeGetsNoEnableOrUpdate) {
    Make("a")->AddComponent<Recorder>("a");
    // Drops a's Awake and OnEnable so that the later counts cover only the batch and the two
    // frames.
    Take();
    world->BeginBatch();  // configure before Awake, as a scene builder does
    auto* b = Make("b")->AddComponent<Recorder>("b");
    // The hook can be set after AddComponent only because the open batch holds Awake back until
    // EndBatch. Without the batch, Awake would already have run with no hook.
    b->onAwake = [](Recorder& self) { self.SetEnabled(false); };
    world->EndBatch();
    Step(2);
    auto log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:OnEnable"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:Start"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:Update"), 0);
    // The control: a shares the same two frames, so its two updates show that b's zeros come from
    // being disabled and not from frames that never ran.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Update"), 2);
    // Enabling it later runs OnEnable, then Start before its first Update.
    b->SetEnabled(true);
    Step(1);
    log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:OnEnable"), 1);
    // Compares positions in the log. If b:Start were missing, find would return end(), which is
    // not less than any position, and the check would fail.
    EXPECT_LT(std::find(log.begin(), log.end(), "b:Start"),
              std::find(log.begin(), log.end(), "b:Update"));
}

TEST_F(Lifecycle, DisabledBeforeItsFirstFrameStartsOnlyOnceEnabledAgain) {
    auto* a = Make("a")->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Log{"a:Awake", "a:OnEnable"}));
    a->SetEnabled(false);
    Step(2);
    // Two frames while disabled add nothing after OnDisable, so the pending Start is neither run
    // nor lost.
    EXPECT_EQ(Take(), (Log{"a:OnDisable"}));
    a->SetEnabled(true);
    Step(2);
    auto log = Take();
    // The number of fixed steps depends on the frame length, which this test does not set.
    // Removing them leaves a list that does not vary with it: Start once, then Update and
    // LateUpdate for each of the two frames.
    std::erase(log, "a:FixedUpdate");
    EXPECT_EQ(log, (Log{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                        "a:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnActivationAndCascadesToChildren) {
    auto* parent = Make("p");
    // Must come before the components are added, since adding one to an active object would wake
    // it on the spot.
    parent->SetActive(false);
    auto* child = Make("c", &parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(Take().empty());
    // The child was never switched off itself; it counts as inactive only through its parent.
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The parent's component is both woken and enabled before the child's is touched, so the
    // cascade runs top down, object by object.
    EXPECT_EQ(Take(), (Log{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Log{"p:OnDisable", "c:OnDisable"}));
    // A child switched off stays off when its parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    // No second p:Awake appears: Awake runs once per component, while OnEnable runs on each
    // return.
    EXPECT_EQ(Take(), (Log{"p:OnEnable"}));
}

TEST_F(Lifecycle, ObjectActivatedDuringUpdateStartsBeforeItsFirstUpdate) {
    auto* late = Make("late");
    late->SetActive(false);
    late->AddComponent<Recorder>("late");
    auto* driver = Make("d");
    auto* r = driver->AddComponent<Recorder>("d");
    // Activates the other object in the middle of the Update pass, the moment at which a component
    // list could change while it is being walked.
    r->onUpdate = [late](Recorder&) { late->SetActive(true); };
    Step(1);
    auto log = Take();
    // Woken at once, but its Start and Update wait for the next frame.
    EXPECT_EQ(std::count(log.begin(), log.end(), "late:Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late:Update"), 0);
    Step(1);
    log = Take();
    auto start = std::find(log.begin(), log.end(), "late:Start");
    auto update = std::find(log.begin(), log.end(), "late:Update");
    // Stops the test here if Start never ran, so the order check below compares a real position.
    ASSERT_NE(start, log.end());
    EXPECT_LT(start, update);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndCoversChildren) {
    auto* parent = Make("p");
    auto* child = Make("c", &parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    Step(1);
    Take();
    // A weak reference taken while the child is alive. It must read as empty after the destroy,
    // although only the parent was passed to Destroy.
    Ref<GameObject> weak(child);
    auto* d = Make("d")->AddComponent<Recorder>("d");
    // Destroy is called from another object's Update, so p and c are still part of the running
    // frame when they are marked.
    d->onUpdate = [parent](Recorder&) { Destroy(parent); };
    Step(1);
    auto log = Take();
    // Disable for the whole tree, then destroy; the victims get no LateUpdate after it.
    auto firstDisable = std::find(log.begin(), log.end(), "p:OnDisable");
    auto firstDestroy = std::find(log.begin(), log.end(), "p:OnDestroy");
    ASSERT_NE(firstDisable, log.end());
    // The child's OnDisable comes before the parent's OnDestroy, so no OnDestroy of the parent
    // runs while the child is still enabled.
    EXPECT_LT(std::find(log.begin(), log.end(), "c:OnDisable"), firstDestroy);
    EXPECT_NE(std::find(log.begin(), log.end(), "c:OnDestroy"), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "p:LateUpdate"), 0);
    EXPECT_FALSE(weak);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(Lifecycle, TemplateWiresTheWholeTreeBeforeAwake) {
    bool sawChildInAwake = false;
    // A template is a function that builds a tree under the given parent and returns its root. The
    // root's hook is set after AddComponent and the leaf is made later still, so both work only if
    // Instantiate delays Awake until the function returns.
    Template t = [&](Transform* parent) {
        auto* root = GameObject::Create("root", parent);
        auto* r = root->AddComponent<Recorder>("root");
        r->onAwake = [&](Recorder& self) {
            sawChildInAwake = self.transform().Find("leaf") != nullptr;
        };
        GameObject::Create("leaf", &root->transform())->AddComponent<Recorder>("leaf");
        return root;
    };
    auto* holder = Make("holder");
    auto* root = Instantiate(t, Vector3(1, 2, 3), math::kIdentity, &holder->transform());
    EXPECT_TRUE(sawChildInAwake);
    EXPECT_EQ(root->transform().parent(), &holder->transform());
    EXPECT_EQ(root->transform().position(), Vector3(1, 2, 3));
    // Waking follows the tree from the root down, with Awake and OnEnable paired for each object.
    EXPECT_EQ(Take(), (Log{"root:Awake", "root:OnEnable", "leaf:Awake", "leaf:OnEnable"}));
}

TEST_F(Lifecycle, FindByNameTypeAndTag) {
    auto* a = Make("Archer");
    a->tag = "Player";
    a->AddComponent<Recorder>("a");
    auto* hidden = Make("Hidden");
    hidden->AddComponent<Recorder>("h");
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Archer"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    // Two Recorders exist, but the one on the inactive object is left out.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    // The search starts at the object itself, which is where this Recorder sits. Because the
    // object is inactive, it is found only when the argument asks for inactive ones too.
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(hidden->GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(Lifecycle, SceneLoadTearsDownAndKeepsPersistentObjects) {
    // The scene registry is static and outlives a test, so it is emptied at the start and again at
    // the end to keep scenes from leaking between tests.
    SceneManager::ClearRegistry();
    SceneManager::Reset();
    SceneManager::Register(0, "First",
                           [] { GameObject::Create("one")->AddComponent<Recorder>("one"); });
    SceneManager::Register(1, "Second",
                           [] { GameObject::Create("two")->AddComponent<Recorder>("two"); });
    SceneManager::LoadScene(0);
    auto* keeper = Make("keeper");
    keeper->AddComponent<Recorder>("keeper");
    // Marks the object to survive the next load. Without it, keeper would be torn down along with
    // "one".
    DontDestroyOnLoad(keeper);
    Step(1);
    Take();
    SceneManager::LoadScene(1);
    Step(1);
    auto log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "one:OnDisable"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "one:OnDestroy"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "two:Awake"), log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:OnDestroy"), 0);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    SceneManager::ClearRegistry();
}

TEST_F(Lifecycle, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::ClearRegistry();
    SceneManager::Reset();
    SceneManager::Register(1, "Game", [] { GameObject::Create("built"); });
    auto op = SceneManager::LoadSceneAsync(1);
    // Holds the finished load back. The scene's build function must not run until this is set to
    // true.
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        Step(1);
        // Progress may stand still but must not fall; ten frames are enough for it to reach the
        // hold point.
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("built"), nullptr);
    op->allowSceneActivation = true;
    // A single frame after permission is enough to build the scene, set isDone and move progress
    // from 0.9 to 1.
    Step(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_NE(GameObject::Find("built"), nullptr);
    SceneManager::ClearRegistry();
}

TEST_F(Lifecycle, SubscriptionsLeaveOnDisable) {
    Event<int> ev;
    int calls = 0;
    auto* go = Make("s");
    auto* r = go->AddComponent<Recorder>("s");
    // The subscription belongs to the component, so disabling it removes the handler. The first
    // Invoke adds 1 and the second adds nothing, leaving calls at 1.
    r->Subscribe(ev, [&](int v) { calls += v; });
    ev.Invoke(1);
    r->SetEnabled(false);
    ev.Invoke(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// Uses no fixture, because the final null check needs every world to be gone and a fixture's world
// would still be alive.
TEST(WorldTest, TheNewestLiveWorldStaysCurrentWhateverOrderWorldsEnd) {
    auto a = std::make_unique<engine::World>();
    auto b = std::make_unique<engine::World>();
    EXPECT_EQ(engine::World::current(), b.get());
    a.reset();  // the older one ends first
    EXPECT_EQ(engine::World::current(), b.get());
    // Creating an object needs a current world, so this shows that b is still usable after a has
    // ended.
    EXPECT_NE(engine::GameObject::Create("still works"), nullptr);
    b.reset();
    EXPECT_EQ(engine::World::current(), nullptr);
}

}  // namespace
