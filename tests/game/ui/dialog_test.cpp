// Dialogs open and close by showing their object; in a group only the one
// opened last stays open, and the group remembers it even once closed.
#include "game/ui/dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_text.h"
#include "game/ui/alert.h"
#include "game/ui/dialog_group.h"
#include "tests/support/app_harness.h"

#include <gtest/gtest.h>

namespace
{
using game::Dialog;
using game::DialogGroup;
using testing_support::AppHarness;

// Each test gets its own app and builds dialogs and a group in it, then drives them through Open,
// Close and Toogle. The state they share is the group's activeDialog: opening a dialog closes the
// one named there and takes its place, while Close leaves it alone. A dialog can therefore be
// hidden and still active, and the tests pin down how Open and Toogle differ in that state.
class DialogTest : public ::testing::Test
{
  protected:
    // The dialog starts hidden unless shown is true, and a null group makes it stand alone. The
    // returned reference is to a component owned by its object in the runtime, so it must not
    // outlive h.
    Dialog& Make(const std::string& name, DialogGroup* g, bool shown = false)
    {
        engine::GameObject& o = h.runtime().CreateObject(name);
        auto& d = o.AddComponent<Dialog>();
        d.group = g;
        o.SetActive(shown);
        return d;
    }
    DialogGroup& Group()
    {
        return h.runtime().CreateObject("Group").AddComponent<DialogGroup>();
    }
    AppHarness h;
};

TEST_F(DialogTest, OpeningAnotherDialogOfTheGroupClosesTheFirst)
{
    DialogGroup& g = Group();
    Dialog& a = Make("A", &g);
    Dialog& b = Make("B", &g);
    // Shown from the start, so the last check can tell whether opening a or b closed it.
    Dialog& outsider = Make("Outsider", nullptr, true);
    a.Open();
    EXPECT_TRUE(a.isOpen());
    EXPECT_EQ(g.activeDialog.get(), &a);
    b.Open();
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(b.isOpen());
    EXPECT_EQ(g.activeDialog.get(), &b);
    EXPECT_TRUE(outsider.isOpen()) << "a dialog of no group is not touched";
}

TEST_F(DialogTest, AClosedActiveDialogStaysActiveSoOpenDoesNothingButToogleShowsIt)
{
    DialogGroup& g = Group();
    Dialog& a = Make("A", &g);
    a.Open();
    a.Close();
    EXPECT_FALSE(a.isOpen());
    EXPECT_EQ(g.activeDialog.get(), &a) << "Close leaves the group as it is";
    // Open goes by activeDialog, not by what is on screen: a is still named there, so the call
    // ends without showing it.
    a.Open();
    EXPECT_FALSE(a.isOpen()) << "already the group's active dialog";
    // Toogle goes by whether the object is shown, which makes it the way back for a hidden active
    // dialog.
    a.Toogle();
    EXPECT_TRUE(a.isOpen());
}

TEST_F(DialogTest, ToogleHidesAShownDialogKeepingItActiveAndShowsItAgain)
{
    DialogGroup& g = Group();
    Dialog& a = Make("A", &g);
    Dialog& b = Make("B", &g);
    a.Open();
    // b is hidden and a is active, so here Toogle acts as an opening: a closes and b becomes
    // active.
    b.Toogle();
    EXPECT_FALSE(a.isOpen()) << "the group's other dialog closes first";
    EXPECT_TRUE(b.isOpen());
    EXPECT_EQ(g.activeDialog.get(), &b);
    b.Toogle();
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(g.activeDialog.get(), &b);
    // Now b is hidden and active at once, the state in which Open would do nothing.
    b.Toogle();
    EXPECT_TRUE(b.isOpen());
    EXPECT_FALSE(a.isOpen());
}

TEST_F(DialogTest, ADialogWithoutAGroupOpensAndClosesAlone)
{
    Dialog& a = Make("A", nullptr);
    Dialog& b = Make("B", nullptr, true);
    a.Open();
    EXPECT_TRUE(a.isOpen());
    EXPECT_TRUE(b.isOpen());
    a.Open();
    EXPECT_TRUE(a.isOpen());
    a.Close();
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(b.isOpen());
}

TEST_F(DialogTest, AlertShowsItsQuestionAndConfirmRunsTheActionThenCloses)
{
    DialogGroup& g = Group();
    Dialog& other = Make("Other", &g);
    other.Open();
    engine::GameObject& o = h.runtime().CreateObject("Alert");
    auto& text = o.AddComponent<engine::UiText>();
    auto& alert = o.AddComponent<game::Alert>();
    // The alert gets the same group as the open dialog, so the checks below show that its Open
    // neither closes that dialog nor replaces activeDialog.
    alert.group = &g;
    alert.content = &text;
    o.SetActive(false);

    int runs = 0;
    alert.Open("Delete level?", [&] { ++runs; });
    EXPECT_TRUE(alert.isOpen());
    EXPECT_EQ(text.text, "Delete level?");
    EXPECT_TRUE(other.isOpen()) << "an alert does not consult its group";
    EXPECT_EQ(g.activeDialog.get(), &other);
    alert.Confirm();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(alert.isOpen());

    // Closing without confirming runs nothing; a later Open without action only closes on Confirm.
    alert.Open("Again?", [&] { ++runs; });
    alert.Close();
    EXPECT_EQ(runs, 1);
    // A null action is allowed. The count staying at 1 after Confirm also shows that the action
    // given with "Again?" did not survive into this opening.
    alert.Open("Nothing to do", nullptr);
    alert.Confirm();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(alert.isOpen());
}

} // namespace
