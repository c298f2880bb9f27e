/*
 * Fails the running test for each unanswered question, naming Save As or quoting its text.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

void ScriptedDialogs::unanswered(const Shown& question) {
    if (question.kind == Kind::SaveAs)
        ADD_FAILURE() << "unexpected Save As dialog";
    else
        ADD_FAILURE() << "unexpected question: " << question.text.toStdString();
}
