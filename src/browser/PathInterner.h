#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <unordered_set>

// Shares one QString per folder path among all records that name it; looked
// up by view, so that a path already known costs no allocation.
class PathInterner
{
public:
    QString intern(QStringView path)
    {
        const auto it = m_paths.find(path);
        if (it != m_paths.end())
            return *it;
        return *m_paths.emplace(path.toString()).first;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView view) const { return qHash(view); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    std::unordered_set<QString, Hash, Equal> m_paths;
};
