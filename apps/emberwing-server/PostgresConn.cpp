/*
 * Carries the store's statements to a PostgreSQL server through libpq and hands the results back
 * as plain text rows. Parameters are laid out in parallel arrays, sent beside the statement, and
 * the result is copied into strings before libpq frees it. Bytes go out in binary but come back as
 * hex text, which is decoded here. A refused statement becomes a StoreError that also tells
 * whether a duplicate key was the cause, and the store's retries depend on that. Committing and
 * rolling back are left to the caller, as ordinary statements through Query.
 */
#include <libpq-fe.h>

#include <cstring>
#include <string>

#include "SqlConn.h"
#include "Store.h"

namespace ew::server {
namespace {

constexpr unsigned kByteaOid = 17;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// bytea comes back in the server's hex form "\x4142".
std::string FromByteaHex(const char* text, std::size_t size) {
    std::string out;
    // A bare "\x" is a valid empty value. Text in any other output form is refused rather than
    // stored wrongly decoded.
    if (size < 2 || text[0] != '\\' || text[1] != 'x') throw StoreError("postgres: bytea not in hex form");
    out.reserve((size - 2) / 2);
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) throw StoreError("postgres: bad bytea text");
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

class PostgresConn final : public SqlConn {
public:
    explicit PostgresConn(const std::string& conninfo) : _pg(PQconnectdb(conninfo.c_str())) {
        if (!_pg || PQstatus(_pg) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish. The
            // destructor does not run when a constructor throws, hence the closing by hand.
            std::string why = _pg ? PQerrorMessage(_pg) : "out of memory";
            PQfinish(_pg);
            _pg = nullptr;
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            throw StoreError("cannot connect to PostgreSQL: " + why);
        }
        // Notices (e.g. "relation already exists, skipping") are not errors.
        PQsetNoticeProcessor(_pg, [](void*, const char*) {}, nullptr);
    }
    ~PostgresConn() override { PQfinish(_pg); }

    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params) override {
        // Owns the digits that values points into; sized up front, because growing it would move
        // short strings and leave those pointers dangling.
        std::vector<std::string> numbers(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            const SqlParam& p = params[i];
            if (p.kind == SqlParam::Kind::Int) {
                numbers[i] = std::to_string(p.number);
                values[i] = numbers[i].c_str();
            } else {
                values[i] = p.text.data();
                lengths[i] = static_cast<int>(p.text.size());
                formats[i] = p.kind == SqlParam::Kind::Blob ? 1 : 0;
            }
        }
        // The null type list lets the server infer parameter types from the statement; the final 0
        // asks for results as text.
        PGresult* res = PQexecParams(_pg, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                     lengths.data(), formats.data(), 0);
        // Frees the result on each way out, including a throw while decoding bytes.
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{res};
        const ExecStatusType st = PQresultStatus(res);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            std::string why = PQresultErrorMessage(res);
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            throw StoreError("postgres: " + why, state && std::strcmp(state, "23505") == 0);
        }
        std::vector<SqlRow> rows;
        const int n = PQntuples(res), cols = PQnfields(res);
        for (int r = 0; r < n; ++r) {
            SqlRow row;
            for (int c = 0; c < cols; ++c) {
                // libpq gives an empty string for NULL too, so NULL must be asked for separately.
                if (PQgetisnull(res, r, c)) {
                    row.emplace_back(std::nullopt);
                    continue;
                }
                const char* v = PQgetvalue(res, r, c);
                const auto len = static_cast<std::size_t>(PQgetlength(res, r, c));
                row.emplace_back(PQftype(res, c) == kByteaOid ? FromByteaHex(v, len) : std::string(v, len));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // A plain BEGIN does not keep other writers out: two can pick the same free rank, and the
    // UNIQUE constraint then refuses one.
    void BeginWrite() override { Query("BEGIN", {}); }
    const char* BlobType() const override { return "BYTEA"; }

private:
    PGconn* _pg = nullptr;
};

}  // namespace

std::unique_ptr<SqlConn> OpenPostgresConn(const std::string& conninfo) {
    return std::make_unique<PostgresConn>(conninfo);
}

}  // namespace ew::server
