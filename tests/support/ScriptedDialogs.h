#pragma once

#include "fixtures/RecordingDialogs.h"
#include "fixtures/RecordingShell.h"

// Recording dialogs for tests: a question with no answer queued fails the test and answers No/Cancel.
class ScriptedDialogs final : public RecordingDialogs {
protected:
    void unanswered(const Shown& question) override;
};
