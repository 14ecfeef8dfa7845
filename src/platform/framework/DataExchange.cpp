/*
 * Moves values between a dialog's controls and the variables behind them, in the direction that
 * m_bSaveAndValidate gives. A DDX function handles one control or radio group: loading writes the
 * variable into it, saving reads it back and assigns the variable. The DDV functions then test a
 * saved value against its limits. A value that is refused goes to DataExchange::Fail(), which
 * throws, so the code after such a call can count on a good value. For strings, loading also
 * leaves two properties on the control by which saving recognises unchanged text.
 */
#include "platform/framework/DataExchange.h"

#include "platform/framework/Dialog.h"
#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <cassert>
#include <cmath>
#include <limits>

namespace app {
namespace {

// These are dynamic properties of the control itself, because a DataExchange works in one
// direction only and what loading learned must still be there for the one that saves.
constexpr const char* kShownProperty = "kvTextShownAfterLoad";
constexpr const char* kLoadedProperty = "kvTextLoaded";
// Significant digits of real numbers shown in edits.
constexpr int kRealDigits = 15;

// Multi-line edits show CR LF as a line break and give one back for each.
QString toDisplay(const std::string& stored, bool multiLine)
{
    QString text = win::toUnicode(stored);
    if (multiLine)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString fromDisplay(QString text, bool multiLine)
{
    if (multiLine)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString controlText(QWidget* w)
{
    if (auto* line = dynamic_cast<QLineEdit*>(w))
        return line->text();
    if (auto* plain = dynamic_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* combo = dynamic_cast<QComboBox*>(w))
        return combo->currentText();
    // Other controls are read through their Qt property "text"; one without it gives an empty
    // string.
    return w->property("text").toString();
}

void setControlText(QWidget* w, const QString& text)
{
    if (auto* line = dynamic_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* plain = dynamic_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* combo = dynamic_cast<QComboBox*>(w))
        combo->setEditText(text);
    else
        w->setProperty("text", text);
}

// Leading and trailing blanks are allowed around the digits, as the
// framework's reading allows them.
std::optional<long long> parseNumber(const QString& text, bool allowSign)
{
    // Nineteen digits can still be too many: 9999999999999999999 matches but exceeds 64 bits,
    // which toLongLong() reports, and the text is refused.
    static const QRegularExpression signedForm(QStringLiteral("^\\s*([-+]?\\d{1,19})\\s*$"));
    static const QRegularExpression unsignedForm(QStringLiteral("^\\s*(\\+?\\d{1,19})\\s*$"));
    const QRegularExpressionMatch match = (allowSign ? signedForm : unsignedForm).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const long long value = match.captured(1).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QWidget* DataExchange::control(int id) const
{
    QWidget* w = m_dialog.getDlgItem(id);
    assert(w && "the dialog has no control with this id");
    return w;
}

void DataExchange::Fail(int id, const QString& message) const
{
    messageBox(message);
    // Without such a control only the focus step is left out; the exchange still ends with the
    // throw.
    if (QWidget* w = m_dialog.getDlgItem(id)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* line = dynamic_cast<QLineEdit*>(w))
            line->selectAll();
        else if (auto* plain = dynamic_cast<QPlainTextEdit*>(w))
            plain->selectAll();
    }
    throw DataExchangeFailure();
}

QString integerParseMessage()
{
    return QStringLiteral("Please enter an integer.");
}

QString unsignedParseMessage()
{
    return QStringLiteral("Please enter a positive integer.");
}

QString realParseMessage()
{
    return QStringLiteral("Please enter a number.");
}

QString codePageMessage()
{
    return QStringLiteral("The text holds characters that a project cannot store.\n"
                          "Please use only characters of the Western European (Windows-1252) set.");
}

void DDX_Text(DataExchange& dx, int id, std::string& value)
{
    QWidget* w = dx.control(id);
    const bool multiLine = dynamic_cast<QPlainTextEdit*>(w) != nullptr;
    if (!dx.m_bSaveAndValidate) {
        setControlText(w, toDisplay(value, multiLine));
        // What the control makes of the text (an edit turns a lone CR into a
        // line break) and the bytes it came from.
        w->setProperty(kShownProperty, controlText(w));
        w->setProperty(kLoadedProperty, QByteArray::fromStdString(value));
        return;
    }
    const QString shown = controlText(w);
    const QVariant loaded = w->property(kLoadedProperty);
    // Unchanged text gets its loaded bytes back instead of a conversion: a stored "a\nb" in a
    // multi-line edit would otherwise return as "a\r\nb".
    if (loaded.isValid() && shown == w->property(kShownProperty).toString()) {
        value = loaded.toByteArray().toStdString();
        return;
    }
    const std::optional<std::string> stored = win::fromUnicode(fromDisplay(shown, multiLine));
    if (!stored)
        dx.Fail(id, codePageMessage());
    value = *stored;
}

void DDX_Text(DataExchange& dx, int id, std::int32_t& value)
{
    QWidget* w = dx.control(id);
    if (!dx.m_bSaveAndValidate) {
        setControlText(w, QString::number(value));
        return;
    }
    const std::optional<long long> number = parseNumber(controlText(w), true);
    // The range is tested on the 64-bit number before it is narrowed: 2147483648 parses, but does
    // not fit and is refused. The empty result has to be tested first, as it holds no number to
    // compare.
    if (!number || *number < std::numeric_limits<std::int32_t>::min()
        || *number > std::numeric_limits<std::int32_t>::max())
        dx.Fail(id, integerParseMessage());
    value = std::int32_t(*number);
}

void DDX_Text(DataExchange& dx, int id, std::uint32_t& value)
{
    QWidget* w = dx.control(id);
    if (!dx.m_bSaveAndValidate) {
        setControlText(w, QString::number(value));
        return;
    }
    const std::optional<long long> number = parseNumber(controlText(w), false);
    // The unsigned pattern already refuses "-1", so only the upper limit is left to test;
    // 4294967295 still passes.
    if (!number || *number > std::numeric_limits<std::uint32_t>::max())
        dx.Fail(id, unsignedParseMessage());
    value = std::uint32_t(*number);
}

void DDX_Text(DataExchange& dx, int id, double& value)
{
    QWidget* w = dx.control(id);
    if (!dx.m_bSaveAndValidate) {
        setControlText(w, QString::number(value, 'g', kRealDigits));
        return;
    }
    // The C library's reading: blanks around the number, no thousands
    // separators, a decimal point whatever the locale.
    static const QRegularExpression realForm(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?)\\s*$"));
    const QRegularExpressionMatch match = realForm.match(controlText(w));
    bool ok = match.hasMatch();
    const double number = ok ? match.captured(1).toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(number))
        dx.Fail(id, realParseMessage());
    value = number;
}

void DDX_Check(DataExchange& dx, int id, std::int32_t& value)
{
    auto* box = dynamic_cast<QCheckBox*>(dx.control(id));
    assert(box && "not a check box");
    if (!dx.m_bSaveAndValidate) {
        // The third state is offered only when the loaded value is 2; otherwise clicks go between
        // clear and checked. Any other value but 0 loads as checked, so a 5 is saved as 1.
        box->setTristate(value == 2);
        box->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
        return;
    }
    const Qt::CheckState state = box->checkState();
    value = state == Qt::PartiallyChecked ? 2 : state == Qt::Checked ? 1 : 0;
}

void DDX_Radio(DataExchange& dx, int firstId, std::int32_t& value)
{
    QButtonGroup* group = dx.dialog().radioGroup(firstId);
    assert(group && "no radio group starts with this id");
    if (!dx.m_bSaveAndValidate) {
        // An exclusive group does not let its checked button be cleared, so exclusivity is off
        // while the buttons are set. Otherwise loading -1 would leave the old button checked.
        group->setExclusive(false);
        const QList<QAbstractButton*> buttons = group->buttons();
        for (QAbstractButton* button : buttons)
            button->setChecked(group->id(button) == value);
        group->setExclusive(true);
        return;
    }
    value = group->checkedId();
}

void DDX_CBIndex(DataExchange& dx, int id, std::int32_t& value)
{
    auto* combo = dynamic_cast<QComboBox*>(dx.control(id));
    assert(combo && "not a combo box");
    if (!dx.m_bSaveAndValidate) {
        // With three items, 0 to 2 select one and anything else clears the selection, so the items
        // must be in the box before loading.
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
        return;
    }
    value = combo->currentIndex();
}

void DDX_CBString(DataExchange& dx, int id, std::string& value)
{
    DDX_Text(dx, id, value);
}

void DDV_MinMaxUInt(DataExchange& dx, int id, std::uint32_t value, std::uint32_t minimum, std::uint32_t maximum)
{
    // Both limits are allowed values. The DDX call before has already assigned the variable, so a
    // failure here ends the exchange but does not restore the earlier value.
    if (dx.m_bSaveAndValidate && (value < minimum || value > maximum))
        dx.Fail(id, QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum));
}

void DDV_MinMaxDouble(DataExchange& dx, int id, double value, double minimum, double maximum)
{
    // The test is a negated "within the limits" so that a NaN, for which both comparisons are
    // false, is refused too.
    if (dx.m_bSaveAndValidate && !(value >= minimum && value <= maximum))
        dx.Fail(id,
                QStringLiteral("Please enter a number between %1 and %2.")
                    .arg(QString::number(minimum, 'g', kRealDigits), QString::number(maximum, 'g', kRealDigits)));
}

} // namespace app
