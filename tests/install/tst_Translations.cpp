/*
 * Checks the German and English translation tables in three ways. The .ts sources are parsed
 * directly to prove that every live text is translated and keeps its placeholders. The installed
 * .qm files are loaded through Translations::load and asked for each translated text.
 * Translations::install is checked for which table a locale gets and for English texts beneath a
 * language. The data functions read the same .ts files, so the rows follow whatever lupdate last
 * wrote. cleanup runs after each row and removes every translator parented to the application, so
 * installed tables do not carry over into the next row.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// One <message> of a .ts file, together with the name of its enclosing context; type is copied as
// written from the translation's type attribute.
struct Message {
    QString context;
    QString source;
    QString comment;
    QString translation;
    QString type; // "", "unfinished", "vanished", "obsolete"
};

// The messages of a .ts file as lupdate writes them (plural forms: the first).
QList<Message> readTs(const QString &path)
{
    // A file that cannot be opened yields an empty list; tablesAreComplete turns that into a
    // failure, while the data functions just get no rows.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    // Reused across the loop: reset at each <message>, filled by <source> and <comment>, and
    // appended when its <translation> ends, so source and comment must come before the
    // translation, as lupdate writes them.
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // The context's <name> applies to every following message until the next context's name.
        if (name == u"name")
            context = xml.readElementText();
        else if (name == u"message")
            message = Message{context, {}, {}, {}, {}};
        else if (name == u"source")
            message.source = xml.readElementText();
        else if (name == u"comment")
            message.comment = xml.readElementText();
        else if (name == u"translation") {
            // A missing attribute gives an empty string, which is how a finished translation
            // shows.
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            QString text;
            // Either plain text or <numerusform> children.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == u"numerusform") {
                    const QString form = xml.readElementText();
                    // The character data around the numerusform tags is whitespace, so the first
                    // form replaces it and later forms are ignored; forms "A" and "B" give "A". If
                    // the first form is empty, the next non-blank one is taken.
                    if (text.trimmed().isEmpty())
                        text = form;
                } else if (xml.isEndElement() && xml.name() == u"translation")
                    break;
            }
            message.translation = text;
            messages.append(message);
        }
    }
    // A parse error anywhere discards everything read so far, so a damaged file reads like a
    // missing one.
    return xml.hasError() ? QList<Message>{} : messages;
}

// Qt's numbered arguments, and the printf-style ones the keys carry over from
// their first platform, with how often each occurs (the order of %1, %2 may
// change in a translation; that of %d may not).
QStringList placeholders(const QString &text)
{
    // Matches %1 to %99 with an optional L, %n, %@, and %d, %i, %u or %s with up to two l
    // prefixes.
    static const QRegularExpression pattern(QStringLiteral("%(L?[0-9]{1,2}|n|@|l{0,2}[dius])"));
    QStringList numbered;
    QStringList positional;
    for (const auto &match : pattern.globalMatch(text)) {
        const QString found = match.captured(0);
        (found.back().isDigit() || found == u"%n" ? numbered : positional) << found;
    }
    // Digit-ending matches and %n are sorted, and the rest keep their order in the text. For
    // example, "%2 of %1 (%d, %s)" gives [%1, %2, %d, %s], so swapping %1 and %2 in a translation
    // still compares equal, but swapping %d and %s does not.
    numbered.sort();
    return numbered + positional;
}

QString tsPath(const QString &language)
{
    // VEXNA_TRANSLATION_SOURCES must be a string literal defined by the build, since it is pasted
    // onto the literal; "de" gives .../vexna_de.ts.
    return QStringLiteral(VEXNA_TRANSLATION_SOURCES "/vexna_%1.ts").arg(language);
}

QString qmFolder()
{
    // The .qm files are looked up in the build's output folder, so these tests check what the
    // build produced.
    return QStringLiteral(VEXNA_TEST_RESOURCES "/translations");
}

bool isLive(const Message &m)
{
    // Unfinished messages count as live, so callers that want only translated texts also test the
    // type.
    return m.type != u"vanished" && m.type != u"obsolete";
}

} // namespace

class TstTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void tablesAreComplete_data();
    void tablesAreComplete();
    void compiledTableAnswers_data();
    void compiledTableAnswers();
    void languageFallback_data();
    void languageFallback();
    void englishUnderneathTheLanguage_data();
    void englishUnderneathTheLanguage();
    void missingFolderLoadsNothing();
};

void TstTranslations::cleanup()
{
    // Each translator is deleted after it is removed, so the next row finds no stale children of
    // the application.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TstTranslations::tablesAreComplete_data()
{
    QTest::addColumn<QString>("language");
    // Only German is checked; English serves as the placeholder reference.
    QTest::newRow("German") << QStringLiteral("de");
}

// Every text the sources have (as of the last refresh) is translated, with the
// same placeholders as its English text.
void TstTranslations::tablesAreComplete()
{
    QFETCH(QString, language);
    const QList<Message> messages = readTs(tsPath(language));
    QVERIFY2(!messages.isEmpty(), qPrintable(tsPath(language)));

    // Keys join context and source with the unit separator \x1f, so different splits of the same
    // characters cannot collide. English messages with empty text are left out, so their reference
    // falls back to the source.
    QHash<QString, QString> english; // source -> corrected English text
    for (const Message &m : readTs(tsPath(QStringLiteral("en"))))
        if (isLive(m) && !m.translation.isEmpty())
            english.insert(m.context + u'\x1f' + m.source, m.translation);

    QStringList problems;
    for (const Message &m : messages) {
        if (!isLive(m))
            continue;
        // An unfinished or empty translation is reported once and is not also checked for
        // placeholders.
        if (m.type == u"unfinished" || m.translation.isEmpty()) {
            problems << QStringLiteral("untranslated: [%1] %2").arg(m.context, m.source);
            continue;
        }
        // The reference is the English table's text for the same context and source, or else the
        // source itself, so a key whose English wording was corrected is judged by that wording.
        const QString reference = english.value(m.context + u'\x1f' + m.source, m.source);
        if (placeholders(reference) != placeholders(m.translation))
            problems << QStringLiteral("placeholders differ: [%1] %2 -> %3")
                            .arg(m.context, m.source, m.translation);
    }
    // All problems are gathered first, so one run lists every faulty message instead of stopping
    // at the first.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TstTranslations::compiledTableAnswers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("translation");
    // Row tags count per language, as in de-0, de-1, …, en-0. Unfinished, vanished, obsolete and
    // empty translations give no row.
    for (const QString language : {QStringLiteral("de"), QStringLiteral("en")}) {
        int row = 0;
        for (const Message &m : readTs(tsPath(language))) {
            if (isLive(m) && m.type != u"unfinished" && !m.translation.isEmpty())
                QTest::addRow("%s-%d", qPrintable(language), row++)
                    << language << m.context << m.source << m.comment << m.translation;
        }
    }
}

// The .qm files the build installs answer every translated text of the .ts files.
void TstTranslations::compiledTableAnswers()
{
    QFETCH(QString, locale);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, comment);
    QFETCH(QString, translation);
    QTranslator translator;
    // Each row loads the table for its locale afresh from the build's folder, and load must report
    // success.
    QVERIFY(Translations::load(translator, QLocale(locale), qmFolder()));
    // The UTF-8 temporaries live until the end of the full expression, so the pointers stay valid
    // for the translate call; an empty comment is passed as a null disambiguation.
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData(),
                                  comment.isEmpty() ? nullptr : comment.toUtf8().constData()),
             translation);
}

void TstTranslations::languageFallback_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("table");
    // Region variants fall back to their language's table, and a language without a table (French)
    // or the C locale gets the English one.
    QTest::newRow("German") << "de_DE" << "vexna_de.qm";
    QTest::newRow("Austrian German") << "de_AT" << "vexna_de.qm";
    QTest::newRow("American English") << "en_US" << "vexna_en.qm";
    QTest::newRow("French, no table") << "fr_FR" << "vexna_en.qm";
    QTest::newRow("C locale") << "C" << "vexna_en.qm";
}

void TstTranslations::languageFallback()
{
    QFETCH(QString, locale);
    QFETCH(QString, table);
    QTranslator translator;
    QVERIFY(Translations::load(translator, QLocale(locale), qmFolder()));
    // Only the file name is compared, since the folder part depends on where the build placed the
    // tables.
    QCOMPARE(QFileInfo(translator.filePath()).fileName(), table);
}

void TstTranslations::englishUnderneathTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    // Empty German translations still enter the map; the emptiness check after the lookup below
    // drops them.
    QHash<QString, QString> german;
    for (const Message &m : readTs(tsPath(QStringLiteral("de"))))
        if (isLive(m) && m.type != u"unfinished")
            german.insert(m.context + u'\x1f' + m.source, m.translation);
    int row = 0;
    for (const Message &m : readTs(tsPath(QStringLiteral("en")))) {
        // Messages with a disambiguating comment are skipped, because the test looks texts up
        // without one.
        if (!isLive(m) || m.translation.isEmpty() || !m.comment.isEmpty())
            continue;
        // Every message gets a French row expecting the English table's text, since no French
        // table exists. A German row is added only where German has text, and both rows share the
        // index, as in fr-3 and de-3.
        QTest::addRow("fr-%d", row) << "fr_FR" << m.context << m.source << m.translation;
        const QString de = german.value(m.context + u'\x1f' + m.source);
        if (!de.isEmpty())
            QTest::addRow("de-%d", row) << "de_DE" << m.context << m.source << de;
        ++row;
    }
}

// The application shows the corrected English text of a misspelled key in every
// language without its own translation of it, and the language's text otherwise.
void TstTranslations::englishUnderneathTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // install must load at least one table. The lookup then goes through the application's
    // installed translators, as the running program's lookups do.
    QVERIFY(Translations::install(*QCoreApplication::instance(), QLocale(locale), qmFolder()) >= 1);
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
             expected);
}

void TstTranslations::missingFolderLoadsNothing()
{
    QTemporaryDir empty;
    QTranslator translator;
    // load reports failure when the folder holds no table for the locale.
    QVERIFY(!Translations::load(translator, QLocale(QStringLiteral("de_DE")), empty.path()));
    const int installed =
        Translations::install(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE")), empty.path());
    // Only Qt's own table can be found, when the system has it.
    QVERIFY(installed <= 1);
    // No installed translator may come from the empty folder, whatever else was installed.
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>())
        QVERIFY2(!t->filePath().startsWith(empty.path()), qPrintable(t->filePath()));
}

// Runs with a QCoreApplication only, as nothing here needs a GUI.
QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_Translations.moc"
