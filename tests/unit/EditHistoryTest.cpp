// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/EditHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A step that writes what is done with it to a log the test reads.
class TLoggedStep : public TEditStep {
public:
    // The step keeps a reference to the log, so the log must outlive every step, including the
    // call of its destructor.
    TLoggedStep(std::string name, std::size_t bytes, std::vector<std::string>& log)
        : FName(std::move(name)), FBytes(bytes), FLog(log) {}
    // Logging from the destructor shows the moment the history lets go of a step, which no other
    // call would reveal.
    ~TLoggedStep() override { FLog.push_back("drop " + FName); }
    void Undo() override { FLog.push_back("undo " + FName); }
    void Redo() override { FLog.push_back("redo " + FName); }
    QString Label() const override { return QString::fromStdString(FName); }
    std::size_t Bytes() const override { return FBytes; }

private:
    std::string FName;
    std::size_t FBytes;
    std::vector<std::string>& FLog;
};

// One command to the history: "+name:bytes" pushes, "u" undoes, "r" redoes.
struct TCase {
    const char* Name;
    std::size_t MaxSteps;
    std::size_t MaxBytes;
    std::vector<std::string> Commands;
    // What the steps logged while the history was still alive. Steps it still holds at the end
    // have no "drop" entry here.
    std::vector<std::string> Log;
    // The label of the step an undo would take next, or empty when there must be none; NextRedo
    // works the same way.
    std::string NextUndo;
    std::string NextRedo;
};

} // namespace

// Runs each command list on a fresh history and compares the log and what can be undone or redone
// next.
TEST(EditHistory, TakesBackAndMakesAgainWithinItsBounds) {
    // Both bounds push out the oldest steps first. With a limit of 100 bytes, 60 + 30 + 30 makes
    // 120, so a is dropped and 60 remain. A new edit clears the redo steps before the bound
    // matters: a:60 is undone and dropped, so b:60 fits. The newest step stays even when it alone
    // is too large, as with 500 bytes against 100.
    const TCase cases[] = {
        {"undo and redo in turn",
         10,
         1000,
         {"+a:1", "+b:1", "u", "u", "r"},
         {"undo b", "undo a", "redo a"},
         "a",
         "b"},
        {"nothing to undo or redo does nothing", 10, 1000, {"u", "r", "+a:1", "r"}, {}, "a", ""},
        {"a new edit drops the redo steps",
         10,
         1000,
         {"+a:1", "+b:1", "+c:1", "u", "u", "+d:1", "r"},
         {"undo c", "undo b", "drop c", "drop b"},
         "d",
         ""},
        {"the oldest go past the step count",
         2,
         1000,
         {"+a:1", "+b:1", "+c:1", "u", "u", "u"},
         {"drop a", "undo c", "undo b"},
         "",
         "b"},
        {"the oldest go past the memory bound",
         10,
         100,
         {"+a:60", "+b:30", "+c:30", "u", "u", "u"},
         {"drop a", "undo c", "undo b"},
         "",
         "b"},
        {"the newest stays however large",
         10,
         100,
         {"+a:10", "+huge:500", "u", "u"},
         {"drop a", "undo huge"},
         "",
         "huge"},
        {"redo steps count until dropped",
         10,
         100,
         {"+a:60", "u", "+b:60", "u", "r"},
         {"undo a", "drop a", "undo b", "redo b"},
         "b",
         ""},
    };
    for (const TCase& c : cases) {
        // Declared outside the inner block because the history's remaining steps still write to it
        // when they are destroyed.
        std::vector<std::string> log;
        {
            TEditHistory history(c.MaxSteps, c.MaxBytes);
            for (const std::string& command : c.Commands) {
                if (command == "u") {
                    history.Undo();
                } else if (command == "r") {
                    history.Redo();
                } else {
                    // In "+a:60" the colon is at index 2, so the name is the one character after
                    // the plus and the size is 60.
                    const std::size_t colon = command.find(':');
                    history.Push(std::make_unique<TLoggedStep>(
                        command.substr(1, colon - 1), std::stoul(command.substr(colon + 1)), log));
                }
            }
            // Compared before the block ends, since destroying the history would add more "drop"
            // entries.
            EXPECT_EQ(log, c.Log) << c.Name;
            EXPECT_EQ(history.CanUndo(), !c.NextUndo.empty()) << c.Name;
            EXPECT_EQ(history.CanRedo(), !c.NextRedo.empty()) << c.Name;
            // A null step is skipped here because the CanUndo and CanRedo checks above already
            // cover its absence.
            if (const TEditStep* step = history.NextUndo()) {
                EXPECT_EQ(step->Label().toStdString(), c.NextUndo) << c.Name;
            }
            if (const TEditStep* step = history.NextRedo()) {
                EXPECT_EQ(step->Label().toStdString(), c.NextRedo) << c.Name;
            }
            // Undone steps count towards the step limit too. The byte limit is not checked this
            // way, as a single large step may exceed it.
            EXPECT_LE(history.UndoSteps() + history.RedoSteps(), c.MaxSteps) << c.Name;
        }
    }
}

// Two steps are pushed so that the failure of the newer one must also remove the older one, which
// never ran.
TEST(EditHistory, AStepThatFailsLeavesNoHistory) {
    class TFailing : public TEditStep {
    public:
        void Undo() override { throw std::runtime_error("gone"); }
        void Redo() override {}
        QString Label() const override { return QStringLiteral("x"); }
        std::size_t Bytes() const override { return 1; }
    };
    TEditHistory history(10, 100);
    history.Push(std::make_unique<TFailing>());
    history.Push(std::make_unique<TFailing>());
    // The step's own exception has to reach the caller; the history must not swallow it while
    // emptying itself.
    EXPECT_THROW(history.Undo(), std::runtime_error);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Bytes(), 0u);
}
