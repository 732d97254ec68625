#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace nuvra::planners {

// A run's keyed list of transfer records (listaPedidos, listaClientes):
// (key, record) pairs in insertion order, looked up by exact key. It owns
// its records. Appending does not check for duplicates; lookups find the
// first record of a key, as the desktop's string list did.
template <class Record>
class ListaTransferencia {
public:
    struct Entry {
        QString chave;
        std::unique_ptr<Record> registro;
    };

    ListaTransferencia() = default;
    ListaTransferencia(const ListaTransferencia &) = delete;
    ListaTransferencia &operator=(const ListaTransferencia &) = delete;
    ListaTransferencia(ListaTransferencia &&) noexcept = default;
    ListaTransferencia &operator=(ListaTransferencia &&) noexcept = default;

    Record &append(const QString &chave, std::unique_ptr<Record> registro)
    {
        if (!m_first.contains(chave))
            m_first.insert(chave, int(m_entries.size()));
        m_entries.push_back(Entry{chave, std::move(registro)});
        return *m_entries.back().registro;
    }
    Record &append(const QString &chave, Record registro)
    {
        return append(chave, std::make_unique<Record>(std::move(registro)));
    }

    bool contains(const QString &chave) const { return m_first.contains(chave); }
    // -1 when absent.
    int indexOf(const QString &chave) const { return m_first.value(chave, -1); }
    // nullptr when absent.
    Record *find(const QString &chave) const
    {
        const int i = indexOf(chave);
        return i < 0 ? nullptr : m_entries[size_t(i)].registro.get();
    }

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const QString &chave(int i) const { return m_entries.at(size_t(i)).chave; }
    Record &at(int i) const { return *m_entries.at(size_t(i)).registro; }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    // Destroys every record.
    void clear()
    {
        m_first.clear();
        m_entries.clear();
    }

private:
    std::vector<Entry> m_entries;
    QHash<QString, int> m_first;
};

} // namespace nuvra::planners
