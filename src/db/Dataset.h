#pragma once
#include "db/Connection.h"
#include "db/ResultSet.h"

#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <functional>
#include <map>
#include <optional>

namespace db {

// Rows of a table, a query or a procedure, with a current row, edit states, field events and
// master-detail links: what forms bind to and the dataset rules hang on.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Event {
        BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit,
        BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, AfterScroll, NewRecord,
        AfterRefresh
    };
    using Handler = std::function<void(Dataset&)>;
    using Validator = std::function<void(Dataset&, QVariant& newValue)>;
    // Sees a failed post or delete; may throw another DbError (a translated message) or Abort.
    using ErrorHandler = std::function<void(Dataset&, const DbError&)>;
    using FilterFn = std::function<bool(const Row& row, const Columns& columns)>;
    using Link = std::pair<QString, QString>;   // master field, detail field

    Dataset(Connection* c, const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    // --- declaration
    Dataset& sql(const QString& selectSql);
    Dataset& table(const QString& tableName);          // reads the whole table; posts to it
    Dataset& procedure(const QString& procName);        // rows of a procedure; params are its inputs
    Dataset& updateTable(const QString& tableName);     // where posts of a query or procedure go
    Dataset& key(const QString& field);
    Dataset& tag(int t);
    Dataset& orderBy(const QString& orderClause);       // for table datasets
    Dataset& master(Dataset* m, const QList<Link>& links, bool linkByParams = false);
    // A detail field that takes the master field's value on insert. A link by fields fills its
    // detail fields by itself; a link by parameters names parameters, so its field is declared here.
    Dataset& linkOnInsert(const QString& masterField, const QString& detailField);
    Dataset& readOnly(bool ro = true);
    Dataset& refreshSql(const QString& sqlWithKeyParam); // the row-refresh statement, one "?" or ":key"
    Dataset& calcField(const QString& name);
    Dataset& param(const QString& name, const QVariant& v);

    const QString& name() const { return m_name; }
    int tagValue() const { return m_tag; }
    const QString& keyField() const { return m_key; }
    Connection* connection() const { return m_conn; }
    Dataset* masterDataset() const { return m_master.data(); }
    const QList<Link>& links() const { return m_links; }
    QString sourceSql() const { return m_sql; }
    QString updateTableName() const { return m_updateTable; }
    bool isReadOnly() const { return m_readOnly; }
    QVariant paramValue(const QString& name) const;
    void setParam(const QString& name, const QVariant& v) { param(name, v); }
    const Columns& columns() const { return m_columns; }
    QStringList fieldNames() const { return m_columns.names(); }
    bool hasField(const QString& f) const { return findColumn(f) >= 0; }
    bool isCalcField(const QString& f) const;
    // The field's name in messages to the user (the field's own name until one is given).
    Dataset& caption(const QString& field, const QString& text) { m_captions.insert(field.toLower(), text); return *this; }
    QString fieldCaption(const QString& field) const;

    // --- state and navigation (rows are those passing the filter)
    State state() const { return m_state; }
    bool isOpen() const { return m_state != State::Inactive; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.isEmpty(); }
    int recNo() const { return m_cur; }   // -1 when there is no current row
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    void open();
    void close();
    void refresh();         // reads again, staying on the same key

    // Opening with rows that a connection of another thread reads: beginOpen() runs the
    // before-open handlers and gives what open() would read; Read::run() reads it on that
    // connection; finishOpen() takes the rows back on this dataset's thread and opens as open().
    struct Read {
        QString procedure;   // a procedure with `params` as its inputs, or
        QString sql;         // a statement with named `params`
        QVariantMap params;
        ResultSet run(Connection& c) const;
    };
    Read beginOpen();
    void finishOpen(ResultSet rows);
    // The same for refreshing an open dataset: beginRefresh() gives what refresh() would read
    // (no events), finishRefresh() takes the rows and goes on as refresh().
    Read beginRefresh() const;
    void finishRefresh(ResultSet rows);
    void refreshRecord();   // reads the current row again by its key
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool locate(const QString& field, const QVariant& value, bool caseInsensitive = true);
    bool locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive = true);

    // --- values of the current row (the edit buffer while editing)
    QVariant value(const QString& field) const;
    QVariant operator[](const QString& field) const { return value(field); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    QVariant oldValue(const QString& field) const;   // as read, before this edit
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString& field) const;
    // Stores a value: refuses (DbError, naming the field) what the column cannot take: text
    // that is no number for a number column (a Croatian "12,5" is read as 12.5, an empty text
    // as NULL), a text longer than the column, a number that is not finite. Then starts editing
    // when browsing, runs the field's validators (which may change the value or abort), stores
    // it and runs its change handlers.
    void set(const QString& field, const QVariant& v);
    // Stores without the field events (calculated fields, loading).
    void setRaw(const QString& field, const QVariant& v);
    bool isModified(const QString& field) const;

    // --- editing
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void remove();

    // A pending edit of a stored row against that row as the database holds it now, read by its
    // key (after a commit whose outcome is unknown): true when every changed column holds the
    // edited value, false when one does not; no value when there is nothing to compare (no edit
    // of a stored row, no key, no change, the row gone). A failed read throws DbError.
    std::optional<bool> storedHasEdit();

    // Posts the datasets that are editing, in order, in one transaction of their connection.
    // When one fails, the transaction is rolled back, every dataset is put back as it was
    // before the call (its pending edit kept) and the error is rethrown.
    static void postAll(const QList<Dataset*>& datasets);

    // --- client-side filter: "Active = 1", "type = 1 AND Naziv LIKE 'a%'", or a function
    void setFilter(const QString& expression);
    void setFilterFunction(FilterFn fn);
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    const QString& filterText() const { return m_filterText; }

    // --- events
    void on(Event e, Handler h) { m_handlers[e].push_back(std::move(h)); }
    void onValidate(const QString& field, Validator v) { m_validators[field.toLower()].push_back(std::move(v)); }
    void onChange(const QString& field, Handler h) { m_changes[field.toLower()].push_back(std::move(h)); }
    void onCalc(Handler h) { m_calc.push_back(std::move(h)); }
    void onPostError(ErrorHandler h) { m_postErrors.push_back(std::move(h)); }
    void onDeleteError(ErrorHandler h) { m_deleteErrors.push_back(std::move(h)); }

signals:
    void modelReset();
    void currentChanged(int row);
    void rowChanged(int row);
    void rowsAboutToBeInserted(int row);
    void rowsInserted(int row);
    void rowsAboutToBeRemoved(int row);
    void rowsRemoved(int row);
    void stateChanged(db::Dataset::State state);

private:
    friend class Connection;
    // Everything a post changes, to put a dataset back when its transaction is rolled back.
    struct Snapshot {
        QVector<Row> rows;
        QVector<int> view;
        int cur;
        bool bof, eof;
        State state;
        Row buffer, original;
        int insertRow;
        QVariantMap params;
        QList<QVariant> lastLink;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& s);
    void fire(Event e);
    void fireChange(const QString& field);
    void load(bool keepPosition);
    void adopt(ResultSet&& rs);   // columns and rows of a procedure's result
    void opened();                // the end of opening, after the rows are in
    QVariantMap procParams() const;   // a procedure source's inputs: the parameters and the master link
    void rowsIn();                // the view and calculated fields of newly read rows
    QString selectText(QVariantMap& params) const;
    QString rowText(QVariantMap& params, const QVariant& key) const;
    void readRows(const QString& sql, const QVariantMap& params, bool replaceColumns, QVector<Row>& out);
    void computeCalc(int rowIndex);
    void rebuildView();
    bool passes(int rowIndex) const;
    int rowIndex() const { return m_cur < 0 || m_cur >= m_view.size() ? -1 : m_view.at(m_cur); }
    void setCurrent(int row, bool fireScroll);
    void setState(State s);
    void masterMoved();
    void beginNewRow(int rowIdx, int viewPos);
    int viewIndexOfKey(const QVariant& key) const;   // -1 when no visible row has it
    int dropRow(int rowIdx);                          // removes the current row; returns its view position
    // Throws DbError when the column cannot take v; a text for a number column becomes the number.
    void checkValue(int column, QVariant& v) const;
    void requireOpen() const;
    void requireWritable() const;
    QString targetTable() const;
    int col(const QString& field) const;   // throws DbError naming a field that is not there
    int findColumn(const QString& field) const;   // -1 when there is no such field
    int columnLookup(const QString& field) const;   // findColumn() past the entry tried first
    void forgetColumnMemo()
    {
        m_columnMemo.fill({});
        m_columnMemoNext = m_columnMemoHint = 0;
        m_posted.clear();
        m_firstOfName.clear();
    }
    // The columns of the table posts go to, read once.
    void loadTableColumns(const QString& table);
    // Which columns a post writes: stored ones of the target table, not calculated.
    const QVector<bool>& postedColumns();
    Row* rowFor(int rowIdx);
    const Row* rowFor(int rowIdx) const;
    Row* m_calcRow = nullptr;   // the row calculated fields are being computed for
    QList<QVariant> linkValues() const;

    QPointer<Connection> m_connHolder;
    Connection* m_conn;
    QString m_name;
    QString m_sql, m_table, m_proc, m_updateTable, m_key, m_orderBy, m_refreshSql;
    int m_tag = 99;
    bool m_readOnly = false;
    QStringList m_calcFields;
    QHash<QString, QString> m_captions;   // lower-case field -> caption
    QVariantMap m_params;
    QPointer<Dataset> m_master;
    QList<Link> m_links;
    bool m_linkByParams = false;
    QList<Link> m_insertLinks;
    QList<QVariant> m_lastLink;
    QList<QPointer<Dataset>> m_details;

    Columns m_columns;
    // Columns of recently asked field names, found by where the name's text lives and checked
    // against a copy of it, so that a name written as a literal is found again without hashing.
    // Emptied when the columns change.
    struct ColumnMemo {
        const QChar* where = nullptr;
        int length = -1;
        int column = -1;
        char16_t text[24];
    };
    mutable std::array<ColumnMemo, 32> m_columnMemo{};
    mutable int m_columnMemoNext = 0;   // the entry a new name replaces
    mutable int m_columnMemoHint = 0;   // where the search starts: after the last name found
    QVector<int> m_firstOfName;   // per column: the first column of its name (what indexOf finds)
    QVector<Row> m_rows;
    QVector<int> m_view;   // rows passing the filter, in order
    int m_cur = -1;
    bool m_bof = true, m_eof = true;
    State m_state = State::Inactive;
    Row m_buffer;          // the row being edited or inserted
    Row m_original;        // the row as it was before the edit
    int m_insertRow = -1;  // index in m_rows of an inserted, unposted row

    bool m_filtered = false;
    QString m_filterText;
    FilterFn m_filterFn;
    struct FilterTerm {
        enum Op { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, NotNull };
        QString field;
        Op op = Eq;
        QVariant value;
        QRegularExpression like;   // LIKE: the pattern, compiled once
        mutable int column = -1;   // the field's column, found again whenever the view is built
    };
    std::vector<std::vector<FilterTerm>> m_filterTerms;   // OR of ANDs
    QStringList m_tableColumns;                          // columns of the table posts go to
    // The last statement a post built, kept while its table, columns and key stay the same.
    struct PostText {
        Backend backend = Backend::Sqlite;
        QString table, key;
        QStringList columns;
        QString text;
        bool valid = false;
    };
    PostText m_updateText, m_insertText;
    // The statement selectText() builds (without its values), kept while the declaration stays.
    mutable QString m_selectText;
    mutable Backend m_selectBackend = Backend::Sqlite;
    mutable bool m_selectWithMaster = false;
    mutable bool m_selectValid = false;
    QVector<bool> m_posted;                              // per column: written by a post

    std::map<Event, std::vector<Handler>> m_handlers;
    std::map<QString, std::vector<Validator>> m_validators;
    std::map<QString, std::vector<Handler>> m_changes;
    std::vector<Handler> m_calc;
    std::vector<ErrorHandler> m_postErrors, m_deleteErrors;
};

// A value as the database gave it back against the one that was written: numbers as numbers (a
// decimal may come back as text), dates and times to the second.
bool sameStoredValue(const QVariant& stored, const QVariant& sent);

}  // namespace db
