// ContainerWriter: header, records, directory and trailer of the container.
#include "tools/rescomp/container_writer.h"

#include "tools/rescomp/source_error.h"

namespace kob::rescomp {

namespace {

// Little-endian: 0x1234 becomes the bytes 34 12.
void appendU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void appendU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Overwrites four bytes in place at `at`; the caller keeps `at + 3` inside `out`.
void patchU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

ContainerWriter::ContainerWriter(std::string_view programName, std::string_view version) {
  appendU16(bytes_, static_cast<uint16_t>(programName.size()));
  bytes_.append(programName);
  appendU16(bytes_, static_cast<uint16_t>(version.size()));
  bytes_.append(version);
}

// The key is checked, padded to 8 and refused if already used. The record's bytes are appended,
// and each fixup becomes an absolute offset: a label at 8 in a record placed at base 100 is
// written as 108.
void ContainerWriter::add(const std::string& key, const RecordImage& record, const std::string& file) {
  if (key.empty() || key.size() > 8) throw SourceError(file, 0, "chiave \"" + key + "\": servono da 1 a 8 caratteri");
  if (key.find(' ') != std::string::npos) throw SourceError(file, 0, "chiave \"" + key + "\" con spazi");
  std::string padded = key;
  padded.resize(8, ' ');
  if (!keys_.insert(padded).second) throw SourceError(file, 0, "chiave \"" + key + "\" ripetuta");
  size_t base = bytes_.size();
  // The 2 GB limit keeps every offset within the signed 32 bits the layout uses.
  if (base + record.size() > 0x7FFFFFFF) throw SourceError(file, 0, "contenitore oltre 2 GB");
  bytes_ += record.bytes();
  for (const RecordImage::Fixup& f : record.fixups())
    patchU32(bytes_, base + f.at, static_cast<uint32_t>(base + record.labels().at(f.label)));
  entries_.push_back({padded, static_cast<uint32_t>(base + record.entry()), file});
}

std::string ContainerWriter::finish() const {
  // Works on a copy, so `bytes_` keeps the records only and finish can be called again.
  std::string out = bytes_;
  size_t dir = out.size();
  for (const Entry& e : entries_) {
    out += e.key;
    appendU32(out, e.offset);
  }
  // A reader searches the directory bytes for the padded key; make sure the
  // first place it appears is its own entry.
  std::string_view directory(out.data() + dir, out.size() - dir);
  // Entry i's key must be found first at i × 12. An earlier match, for example across the offset
  // bytes of one entry and the key of the next, would send a reader to the wrong record.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (directory.find(entries_[i].key) != i * 12)
      throw SourceError(entries_[i].file, 0,
                        "la chiave \"" + entries_[i].key + "\" compare nell'indice prima della sua voce");
  }
  // Trailer: the offset where the directory starts, right after the last record.
  appendU32(out, static_cast<uint32_t>(dir));
  return out;
}

}  // namespace kob::rescomp
