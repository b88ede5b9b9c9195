/*
 * Keeps settings as text in a per-user INI file through QSettings. The constructor decides once
 * whether the file is usable; if not, Read gives its fallback, Write does nothing, Flush returns
 * false and Problem returns a text about the file.
 */
#include "platform/qt/Qt_settings_store.h"

#include <QFileInfo>

namespace tamvik {

Qt_settings_store::Qt_settings_store()
    : Settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Tamvik",
                                            "Tamvik")) {
    const QFileInfo file(Settings_->fileName());
    // A missing file does not count as damage, so a first run can still store its settings.
    Damaged_ = Settings_->status() != QSettings::NoError || (file.exists() && !file.isReadable());
}

std::optional<std::string> Qt_settings_store::Read(const std::string &section,
                                                   const std::string &key,
                                                   const std::string &fallback) {
    if (Damaged_)
        return fallback;
    const QVariant value = Settings_->value(QString::fromStdString(section + "/" + key),
                                            QString::fromStdString(fallback));
    // An absent key yields the fallback; nullopt is for a stored value that has no conversion to
    // text.
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString().toStdString();
}

void Qt_settings_store::Write(const std::string &section, const std::string &key,
                              const std::string &value) {
    // A file that could not be read is left as it is rather than replaced.
    if (!Damaged_)
        Settings_->setValue(QString::fromStdString(section + "/" + key),
                            QString::fromStdString(value));
}

bool Qt_settings_store::Flush() {
    if (Damaged_)
        return false;
    // The status is read after sync() so that a failed write to disk shows in the result.
    Settings_->sync();
    return Settings_->status() == QSettings::NoError;
}

std::string Qt_settings_store::Problem() {
    if (!Damaged_)
        return {};
    return Unreadable_settings_problem(Settings_->fileName().toStdString());
}

} // namespace tamvik
