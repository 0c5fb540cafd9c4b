#pragma once
// The user's configuration (XDG_CONFIG_HOME) in a fresh private folder while
// the object lives; the environment is put back afterwards.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace tavolin::test {

class PrivateConfig {
public:
  PrivateConfig()
      : had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
        saved_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
  }
  ~PrivateConfig() {
    if (had_)
      qputenv("XDG_CONFIG_HOME", saved_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  PrivateConfig(const PrivateConfig &) = delete;
  PrivateConfig &operator=(const PrivateConfig &) = delete;

  QString Path() const { return dir_.path(); }
  bool IsValid() const { return dir_.isValid(); }

private:
  QTemporaryDir dir_;
  bool had_;
  QByteArray saved_;
};

} // namespace tavolin::test
