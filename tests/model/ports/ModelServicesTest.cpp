// Installing the model's services: a set replaces only what it holds, the
// scope puts back what it replaced, and without a service the model goes on
// without that user interface.

#include "TestSupport.h"
#include "model/ports/ModelServices.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

// Does nothing but carry a name, by which a test can tell which installed set made the runner.
class NamedRunner : public ProjectRunner {
public:
    explicit NamedRunner(std::string name) : name(std::move(name)) {}
    bool LoadProject(const std::string&) override { return true; }
    void SetStartPage(const std::string&) override {}
    void RunModal() override {}
    std::string name;
};

ModelServices runnerNamed(const std::string& name)
{
    ModelServices services;
    // The name is captured by value because the function is called long after the argument is
    // gone. The other services stay empty, so installing this set replaces the runner alone.
    services.projectRunner = [name] { return std::make_unique<NamedRunner>(name); };
    return services;
}

std::string runnerName()
{
    std::unique_ptr<ProjectRunner> runner = makeProjectRunner();
    // The cast holds because every runner installed in these tests comes from runnerNamed.
    return runner ? static_cast<NamedRunner&>(*runner).name : "(none)";
}

class StubProgress : public Progress {
public:
    void start(std::int32_t, std::int32_t) override {}
    void step(std::int32_t) override {}
    void finish() override {}
};

} // namespace

// Needs a state with nothing installed, which is why the other tests must undo their installations
// before they end.
TEST(ModelServices, WithoutServicesTheModelGoesOnWithoutThem)
{
    EXPECT_EQ(makeProjectRunner(), nullptr);
    EXPECT_EQ(makeProgress(), nullptr);
    EXPECT_EQ(pageEditDialogs(), nullptr);
    EXPECT_FALSE(projectSettingsEditor());
    std::unique_ptr<CommentWindow> window = makeCommentWindow();
    ASSERT_NE(window, nullptr) << "a window that only keeps its contents";
    window->setContents("notes", true);
    EXPECT_EQ(window->text(), "notes");
    EXPECT_TRUE(window->showNextTime());
}

TEST(ModelServices, ASetReplacesOnlyWhatItHoldsAndGivesBackWhatItReplaced)
{
    {
        ModelServices first = runnerNamed("first");
        first.progress = [] { return std::make_unique<StubProgress>(); };
        ScopedModelServices scope(std::move(first));

        // The result holds only what was displaced. The second set has no progress, so that field
        // comes back empty and installing the result again restores the runner without touching
        // the progress.
        ModelServices replaced = installModelServices(runnerNamed("second"));
        EXPECT_EQ(runnerName(), "second");
        EXPECT_NE(makeProgress(), nullptr) << "the progress of the first set stays";
        ASSERT_TRUE(replaced.projectRunner);
        EXPECT_FALSE(replaced.progress);
        installModelServices(std::move(replaced));
        EXPECT_EQ(runnerName(), "first");
    }
    EXPECT_EQ(runnerName(), "(none)") << "the scope takes away what had no service before it";
    EXPECT_EQ(makeProgress(), nullptr);
}

TEST(ModelServices, ScopesPutBackWhatTheyReplacedInnermostFirst)
{
    {
        ScopedModelServices outer(runnerNamed("outer"));
        {
            // Destroyed before outer, so it puts back the outer runner, and outer then puts back
            // none.
            ScopedModelServices inner(runnerNamed("inner"));
            EXPECT_EQ(runnerName(), "inner");
        }
        EXPECT_EQ(runnerName(), "outer");
    }
    EXPECT_EQ(runnerName(), "(none)");
}
