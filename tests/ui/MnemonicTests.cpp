// Keyboard mnemonics: within one window, no two controls answer to the same
// Alt+letter, in any of the three languages.

#include "UiTestSupport.h"

#include "shell/ui/TiravelWindow.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiravel {
namespace {

// The letter after a single "&" ("&&" is a written ampersand), lower case.
std::optional<QChar> mnemonicOf(const QString& text)
{
    // Stops one short of the end, so a trailing "&" with no letter after it yields no mnemonic;
    // for "Save && &Quit" the "&&" is skipped and 'q' is returned.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            // Steps past the second "&" as well, so "&&&x" still finds 'x' as the mnemonic.
            ++i;
            continue;
        }
        // Only the first mnemonic of a text counts; any later "&" is ignored.
        return text[i + 1].toLower();
    }
    return std::nullopt;
}

// Every text of a window that can carry a mnemonic, with the control's name.
std::vector<std::pair<QString, QString>> mnemonicTexts(const QWidget& window)
{
    std::vector<std::pair<QString, QString>> texts;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts.emplace_back(button->objectName(), button->text());
    // A label's mnemonic only acts through its buddy, so labels without one cannot clash and are
    // left out.
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy())
            texts.emplace_back(label->objectName(), label->text());
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        texts.emplace_back(group->objectName(), group->title());
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts.emplace_back(tabs->objectName() + "/" + QString::number(i), tabs->tabText(i));
    return texts;
}

class Mnemonics : public testing::TestWithParam<Language> {};

TEST_P(Mnemonics, AreUniqueInEveryWindow)
{
    test::ProgramUnderTest program(GetParam());
    for (const TiravelWindow* window : program->windows()) {
        // Reset for each window: the same letter may be used again in another window.
        std::map<QChar, QString> owners;
        for (const auto& [name, text] : mnemonicTexts(*window)) {
            const std::optional<QChar> letter = mnemonicOf(text);
            if (!letter)
                continue;
            // emplace keeps the first owner, so when it fails it->second names the control that
            // already had the letter.
            const auto [it, added] = owners.emplace(*letter, name + " \"" + text + "\"");
            EXPECT_TRUE(added) << window->objectName().toStdString() << ": Alt+" << QString(*letter).toStdString()
                               << " on " << it->second.toStdString() << " and " << name.toStdString() << " \""
                               << text.toStdString() << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Mnemonics,
    testing::Values(Language::French, Language::English, Language::Spanish),
    [](const testing::TestParamInfo<Language>& info) {
        // Gives each instance a readable suffix in the test names instead of a number.
        return std::string(info.param == Language::French ? "French"
                : info.param == Language::English         ? "English"
                                                          : "Spanish");
    });

} // namespace
} // namespace tiravel
