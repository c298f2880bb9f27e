#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {
bool next(std::deque<bool>& answers, const QString& text) {
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool a = answers.front();
    answers.pop_front();
    return a;
}
}  // namespace

void ScriptedDialogs::inform(QWidget*, const QString& text, const QString& title) {
    shown.push_back({Kind::Inform, title, text});
}

bool ScriptedDialogs::confirmOkCancel(QWidget*, const QString& text, const QString& title) {
    shown.push_back({Kind::OkCancel, title, text});
    return next(answers, text);
}

bool ScriptedDialogs::confirmYesNo(QWidget*, const QString& text, const QString& title) {
    shown.push_back({Kind::YesNo, title, text});
    return next(answers, text);
}

std::optional<QString> ScriptedDialogs::saveAs(QWidget*, const QString& title, const QString& filter,
                                               const QString& defaultSuffix) {
    shown.push_back({Kind::SaveAs, title, QString()});
    lastFilter = filter;
    lastSuffix = defaultSuffix;
    if (saveAsAnswers.empty()) {
        ADD_FAILURE() << "unexpected Save As dialog";
        return std::nullopt;
    }
    std::optional<QString> a;
    a.swap(saveAsAnswers.front());
    saveAsAnswers.pop_front();
    return a;
}

QStringList ScriptedDialogs::texts() const {
    QStringList list;
    for (const Shown& s : shown) list << s.text;
    return list;
}
