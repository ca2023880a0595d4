#pragma once

#include <QAtomicInt>
#include <QChar>
#include <QString>
#include <QStringView>

// A text that many objects hold the same copy of (the permissions and owners of a listing's
// entries), in one pointer rather than a QString's three words. Copies share the text and
// count their holders; a text assigned from a QString is a new one. Reading is safe from any
// thread, as for a QString.
class TSharedText {
 public:
  TSharedText() noexcept = default;
  TSharedText(const QString& text) : m_node(text.isNull() ? nullptr : new TNode{{1}, text}) {}
  TSharedText(const TSharedText& other) noexcept : m_node(other.m_node) {
    if (m_node) m_node->holders.ref();
  }
  TSharedText(TSharedText&& other) noexcept : m_node(other.m_node) { other.m_node = nullptr; }
  ~TSharedText() { Release(); }
  TSharedText& operator=(const TSharedText& other) noexcept {
    TNode* node = other.m_node;  // read first: `other` may be this
    if (node) node->holders.ref();
    Release();
    m_node = node;
    return *this;
  }
  TSharedText& operator=(TSharedText&& other) noexcept {
    if (this != &other) {
      Release();
      m_node = other.m_node;
      other.m_node = nullptr;
    }
    return *this;
  }
  TSharedText& operator=(const QString& text) { return *this = TSharedText(text); }

  const QString& Text() const { return m_node ? m_node->text : Null(); }
  operator const QString&() const { return Text(); }
  operator QStringView() const { return Text(); }

  bool isEmpty() const { return Text().isEmpty(); }
  bool isNull() const { return m_node == nullptr; }
  qsizetype size() const { return Text().size(); }
  QChar at(qsizetype i) const { return Text().at(i); }
  QChar operator[](qsizetype i) const { return Text()[i]; }
  bool startsWith(QChar c) const { return Text().startsWith(c); }
  bool startsWith(const QString& s) const { return Text().startsWith(s); }

  friend bool operator==(const TSharedText& a, const TSharedText& b) {
    return a.m_node == b.m_node || a.Text() == b.Text();
  }
  friend bool operator!=(const TSharedText& a, const TSharedText& b) { return !(a == b); }
  friend bool operator==(const TSharedText& a, const QString& b) { return a.Text() == b; }
  friend bool operator!=(const TSharedText& a, const QString& b) { return a.Text() != b; }
  friend bool operator==(const QString& a, const TSharedText& b) { return a == b.Text(); }
  friend bool operator!=(const QString& a, const TSharedText& b) { return a != b.Text(); }

 private:
  struct TNode {
    QAtomicInt holders;
    QString text;
  };
  void Release() noexcept {
    if (m_node && !m_node->holders.deref()) delete m_node;
    m_node = nullptr;
  }
  static const QString& Null();

  TNode* m_node = nullptr;
};
