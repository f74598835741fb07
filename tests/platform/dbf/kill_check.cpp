// Checks of the kill tests' tables (kill_check.h).
#include "kill_check.h"

#include <sstream>

#include "platform/core/codepage.h"
#include "platform/dbf/cdx_file.h"
#include "tests/support/run_program.h"

namespace kob::dbf::testing {
namespace {

// The NOTE memo is printed as hex so any byte in it, '|' or a newline included, survives the split
// on '|' and the reading by lines; a missing memo file makes dbfread fail instead of reading empty
// notes.
constexpr const char* kDbfreadRows = R"PY(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding='latin-1', ignore_missing_memofile=False)
for r in t:
    print('%s|%d|%d|%s' % (r['NAME'].rstrip(), int(r['COUNTER']), int(r['OWNER']),
                           (r['NOTE'] or '').encode('latin-1').hex()))
)PY";

// Walks each tag's leaves from the leftmost one along the right siblings and
// prints "<tag> <recno> <key hex>" per entry. Keys of compact leaves: the
// bytes shared with the previous key, the bytes stored from the page's end
// backwards, then the trailing pad.
constexpr const char* kTagWalker = R"PY(
import sys, struct
d = open(sys.argv[1], 'rb').read()
pads = {'T1': 0x20}
def leftmost(page, kl):
    for _ in range(64):
        if struct.unpack_from('<H', d, page)[0] & 2:
            return page
        page = struct.unpack_from('>I', d, page + 12 + kl + 4)[0]
    raise SystemExit('tree too deep')
def walk(root, kl, pad):
    page, pages = leftmost(root, kl), 0
    while page != 0xFFFFFFFF:
        pages += 1
        if pages > len(d) // 512:
            raise SystemExit('sibling loop')
        count, right = struct.unpack_from('<H', d, page + 2)[0], struct.unpack_from('<I', d, page + 8)[0]
        recmask = struct.unpack_from('<I', d, page + 14)[0]
        dupmask, trailmask, recbits, dupbits, trailbits, width = d[page + 18:page + 24]
        prev, pos = b'', page + 512
        for i in range(count):
            v = int.from_bytes(d[page + 24 + i * width:page + 24 + (i + 1) * width], 'little')
            dup, trail = (v >> recbits) & dupmask, (v >> (recbits + dupbits)) & trailmask
            n = kl - dup - trail
            pos -= n
            prev = prev[:dup] + d[pos:pos + n] + bytes([pad]) * trail
            yield prev, v & recmask
        page = right
for name, header in list(walk(struct.unpack_from('<I', d, 0)[0], 10, 0x20)):
    tag = name.rstrip(b' \0').decode()
    root, kl = struct.unpack_from('<I', d, header)[0], struct.unpack_from('<H', d, header + 12)[0]
    for key, rec in walk(root, kl, pads.get(tag, 0)):
        print(tag, rec, key.hex())
)PY";

// Two hex digits make one byte; an odd trailing digit is dropped, and a non-hex pair throws from
// stoi.
std::string unhex(const std::string& h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
  return out;
}

// Names of the form "R<n>" give n, e.g. "R12" gives 12; any other name, "R" alone included, gives
// 0.
uint32_t recnoOfName(const std::string& name) {
  return name.size() > 1 && name[0] == 'R' ? static_cast<uint32_t>(std::stoul(name.substr(1))) : 0;
}

std::string runScript(const std::string& python, const char* script, const std::string& arg,
                      std::vector<std::string>& problems) {
  // Output is returned even on a failed run, so the caller parses whatever the script printed
  // while the failure is already noted.
  int status = -1;
  std::string out = kob::testing::runProgram({python, "-c", script, arg}, status);
  if (status != 0) problems.push_back("script failed: " + out);
  return out;
}

// What a tag should hold for a record, from dbfread's values.
bool expectedKey(const std::string& tag, const KillRow& row, std::string& key) {
  // T1 holds the collation weights of NAME padded to 20 with the weight of a space.
  if (tag == "T1") {
    key = collation::toWeights(row.name);
    key.resize(20, collation::toWeights(" ")[0]);
    return true;
  }
  if (tag == "T2") {
    // Only records with COUNTER above 2 belong in T2; false means the record must be absent from
    // the tag.
    key = cdxNumberKey(static_cast<double>(row.counter));
    return row.counter > 2;
  }
  // Every other tag is keyed on OWNER alone.
  key = cdxNumberKey(row.owner);
  return true;
}

}  // namespace

std::map<uint32_t, KillRow> engineRows(WorkAreas& areas, const std::string& path, std::vector<std::string>& problems) {
  std::map<uint32_t, KillRow> rows;
  // An exclusive open, so no writer can change the table during the reading.
  WorkArea* wa = areas.use(path, "", true, false);
  if (!wa) {
    problems.push_back("the table does not open");
    return rows;
  }
  for (const std::string& p : wa->verify()) problems.push_back("verify: " + p);
  // A kill table is built with exactly three tags; any other count is a problem.
  if (wa->orderCount() != 3) problems.push_back("orders: " + std::to_string(wa->orderCount()));
  wa->setOrder(0);
  // Walks order 0 and skips deleted records, so only live ones are returned.
  for (wa->goTop(); !wa->eof(); wa->skip(1)) {
    if (wa->deleted()) continue;
    // Fields 1, 2 and 3 are COUNTER, OWNER and NOTE, read by position.
    KillRow r{wa->text("NAME"), static_cast<long>(wa->get(1).asNumber()),
              static_cast<unsigned>(wa->get(2).asNumber()), wa->get(3).textCopy()};
    while (!r.name.empty() && r.name.back() == ' ') r.name.pop_back();
    // Each record's name carries its own number; a mismatch means a record's bytes came from
    // another record.
    if (recnoOfName(r.name) != wa->recno()) problems.push_back("record " + std::to_string(wa->recno()) + " named " + r.name);
    rows[wa->recno()] = r;
  }
  // Everything is closed so the outside readers that follow find no open table.
  areas.closeAll();
  return rows;
}

std::map<uint32_t, KillRow> dbfreadRows(const std::string& python, const std::string& path,
                                        std::vector<std::string>& problems) {
  std::map<uint32_t, KillRow> rows;
  std::istringstream in(runScript(python, kDbfreadRows, path, problems));
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> parts;
    std::istringstream fields(line);
    for (std::string f; std::getline(fields, f, '|');) parts.push_back(f);
    if (parts.size() < 3) {
      problems.push_back("dbfread line: " + line);
      continue;
    }
    // A line of exactly three parts means an empty memo.
    KillRow r{parts[0], std::stol(parts[1]), static_cast<unsigned>(std::stoul(parts[2])),
              parts.size() > 3 ? unhex(parts[3]) : std::string()};
    // dbfread prints no record numbers, so each row is filed under the number in its name; a name
    // that is not "R<n>" goes to 0, replacing any earlier one.
    rows[recnoOfName(r.name)] = r;
  }
  return rows;
}

void checkTagsIndependently(const std::string& python, const std::string& path,
                            const std::map<uint32_t, KillRow>& rows, std::vector<std::string>& problems) {
  std::map<std::string, std::vector<std::pair<std::string, uint32_t>>> tags;
  // The script is handed the index path derived from the table's, and prints "tag recno keyhex"
  // tokens.
  std::istringstream in(runScript(python, kTagWalker, Table::indexPath(Table::tablePath(path)), problems));
  for (std::string tag, hex; in >> tag;) {
    uint32_t recno = 0;
    in >> recno >> hex;
    tags[tag].emplace_back(unhex(hex), recno);
  }
  // The expected entries come from the dbfread rows, so this check never relies on the engine's
  // own reading.
  for (const std::string tag : {"T1", "T2", "T3"}) {
    std::vector<std::pair<std::string, uint32_t>> expected;
    std::string key;
    for (const auto& [recno, row] : rows)
      if (expectedKey(tag, row, key)) expected.emplace_back(key, recno);
    // Sorted by key and then by record number, the order a sound tag must walk in.
    std::sort(expected.begin(), expected.end());
    if (tags[tag] != expected)
      problems.push_back("tag " + tag + ": " + std::to_string(tags[tag].size()) + " entries read, " +
                         std::to_string(expected.size()) + " expected or out of order");
  }
}

void checkRowsInStep(const std::map<uint32_t, KillRow>& rows, std::vector<std::string>& problems) {
  for (const auto& [recno, row] : rows) {
    // A KillRecord rebuilt from the record number, counter and owner gives the name and memo one
    // write would have stored together.
    KillRecord k{recno, row.counter, row.owner};
    if (row.name != k.name() || row.memo != k.memo())
      problems.push_back("record " + std::to_string(recno) + " (" + row.name + ") has a memo or name of another write");
  }
}

}  // namespace kob::dbf::testing
