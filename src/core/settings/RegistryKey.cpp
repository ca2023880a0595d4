/*
 * Gives access to a single key path of a RegistryStore. OpenKey checks that the key exists, or
 * creates it, then starts an update on the store. CloseKey and the destructor end that update, so
 * the store saves the writes made in between, if any, once. Every read and write checks the open
 * flag and then passes the remembered path to the store.
 */
#include "core/settings/RegistryKey.h"

RegistryKey::RegistryKey(RegistryStore& store) : m_store(store) {}

RegistryKey::~RegistryKey() {
  CloseKey();
}

bool RegistryKey::OpenKey(const QString& path, bool canCreate) {
  // Reopening first closes any earlier key, which ends its update and lets its pending writes
  // save.
  CloseKey();
  if (canCreate) {
    if (!m_store.CreateKey(path)) return false;
  } else if (!m_store.KeyExists(path)) {
    return false;
  }
  m_path = path;
  m_open = true;
  // This is taken only after the key is found or created, so a failed open leaves no update for
  // CloseKey to end.
  m_store.BeginUpdate();
  return true;
}

void RegistryKey::CloseKey() {
  if (!m_open) return;
  m_open = false;
  m_path.clear();
  m_store.EndUpdate();
}

bool RegistryKey::ValueExists(const QString& name) const {
  return m_open && m_store.ValueExists(m_path, name);
}

bool RegistryKey::ReadString(const QString& name, QString& out) const {
  if (!m_open) return false;
  const auto value = m_store.ReadString(m_path, name);
  if (!value) return false;
  out = *value;
  return true;
}

bool RegistryKey::ReadInteger(const QString& name, qint32& out) const {
  if (!m_open) return false;
  const auto value = m_store.ReadInteger(m_path, name);
  if (!value) return false;
  out = *value;
  return true;
}

bool RegistryKey::ReadBool(const QString& name, bool& out) const {
  qint32 value = 0;
  if (!ReadInteger(name, value)) return false;
  out = value != 0;
  return true;
}

bool RegistryKey::WriteString(const QString& name, const QString& value) {
  return m_open && m_store.WriteString(m_path, name, value);
}

bool RegistryKey::WriteInteger(const QString& name, qint32 value) {
  return m_open && m_store.WriteInteger(m_path, name, value);
}

bool RegistryKey::DeleteValue(const QString& name) {
  return m_open && m_store.DeleteValue(m_path, name);
}

bool RegistryKey::WriteBool(const QString& name, bool value) {
  return WriteInteger(name, value ? 1 : 0);
}
