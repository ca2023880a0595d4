#pragma once

#include <QDialog>
#include <QStringList>

class QFormLayout;
class QLabel;

// The program's own properties dialog for local items: for one item its name, type,
// location, size, dates, permissions and owner (and a link's target); for several, their
// count and total size.
class TLocalPropertiesForm : public QDialog {
  Q_OBJECT

 public:
  TLocalPropertiesForm(const QStringList& paths, QWidget* owner = nullptr);

  // The shown value of a row ("Size", "Type", ...); empty when the row is not there.
  QString Value(const QString& label) const;

 private:
  void AddRow(const QString& label, const QString& value);
  void ShowOne(const QString& path);
  void ShowMany(const QStringList& paths);

  QFormLayout* m_form;
  QStringList m_labels;
  QList<QLabel*> m_values;
};
