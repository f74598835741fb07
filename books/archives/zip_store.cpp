// Writing and reading the backup archives with minizip.
#include "books/archives/zip_store.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "books/archives/disk_text.h"
#include "books/archives/zip_cipher.h"

namespace kob::archives {

namespace {

using common::Outcome;
// Files, compressed output and decompressed output all move in 64 KiB chunks.
constexpr size_t kChunk = 1 << 16;

// The CRC-32 of a file, which the traditional encryption needs before the
// entry is written; false when the file cannot be read.
bool fileCrc(const std::string& path, uLong* crc) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> buf(kChunk);
  *crc = crc32(0L, Z_NULL, 0);
  // The loop also takes the short final read that sets the fail bit. A 150000-byte file is read as
  // 65536, 65536 and then 18928 bytes.
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
    *crc = crc32(*crc, reinterpret_cast<const Bytef*>(buf.data()), static_cast<uInt>(in.gcount()));
  // Reaching end of file is expected here. Only a bad stream counts as a read failure.
  return !in.bad();
}

zip_fileinfo entryInfo() {
  zip_fileinfo zi{};
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // The month is kept 0-based as tm gives it, and the year is given in full.
  zi.tmz_date = {static_cast<uInt>(t.tm_sec), static_cast<uInt>(t.tm_min), static_cast<uInt>(t.tm_hour),
                 static_cast<uInt>(t.tm_mday), static_cast<uInt>(t.tm_mon), static_cast<uInt>(t.tm_year + 1900)};
  return zi;
}

// What went wrong with one entry: the file could not be read, or the
// archive could not be written (errno kept: a full disk is said as such).
struct StoreFailure {
  // True when the source file could not be read, as opposed to the archive not being written.
  bool readFailed = false;
  // The errno of a failed archive write, or EIO when the library set none. Zero means no write
  // error.
  int writeErrno = 0;
};

bool writeEncrypted(zipFile zf, ZipCipher& cipher, unsigned char* data, size_t n, StoreFailure* why) {
  // Encrypts the buffer in place before writing it. The cipher advances even when the write then
  // fails.
  cipher.encrypt(data, n);
  errno = 0;
  if (zipWriteInFileInZip(zf, data, static_cast<unsigned>(n)) == ZIP_OK) return true;
  why->writeErrno = errno ? errno : EIO;
  return false;
}

// The file deflated and encrypted into the open raw entry.
bool deflateInto(zipFile zf, ZipCipher& cipher, std::ifstream& in, StoreFailure* why) {
  z_stream zs{};
  // Raw deflate (negative window bits), because the entry is opened raw and its header and
  // encryption are handled here.
  if (deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  std::vector<char> buf(kChunk);
  std::vector<unsigned char> out(kChunk);
  bool ok = true;
  int flush = Z_NO_FLUSH;
  while (ok && flush != Z_FINISH) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // A read error stops the loop after this chunk, and the partial output is not written.
    if (in.bad()) ok = false, why->readFailed = true;
    // End of file switches to Z_FINISH, so the last chunk closes the stream. A file whose size is
    // an exact multiple of 64 KiB still ends with one empty read that finishes the stream.
    flush = in.eof() ? Z_FINISH : Z_NO_FLUSH;
    zs.next_in = reinterpret_cast<Bytef*>(buf.data());
    zs.avail_in = static_cast<uInt>(in.gcount());
    do {
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      if (deflate(&zs, flush) == Z_STREAM_ERROR) ok = false;
      const size_t have = out.size() - zs.avail_out;
      if (ok && have > 0) ok = writeEncrypted(zf, cipher, out.data(), have, why);
    } while (ok && zs.avail_out == 0);
  }
  deflateEnd(&zs);
  return ok;
}

// One entry, deflated by us and encrypted with the zip cipher, stored raw
// with the encryption flag (so that no build of the library encrypts twice).
bool storeFile(zipFile zf, const std::string& path, const std::string& name, const std::string& password,
               StoreFailure* why) {
  uLong crc = 0;
  std::error_code ec;
  // The size is needed before writing, both to choose zip64 and to close the raw entry.
  const uint64_t size = std::filesystem::file_size(path, ec);
  if (ec || !fileCrc(path, &crc)) {
    why->readFailed = true;
    return false;
  }
  errno = 0;
  zip_fileinfo zi = entryInfo();
  // The raw flag (1) makes minizip store these bytes untouched, and the flag base 1 sets the
  // encryption bit. The password is null, so minizip itself never encrypts. zip64 is turned on for
  // files of 0xFFFFFFFF bytes or more.
  if (zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED, 1,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1,
                              size >= 0xFFFFFFFFull ? 1 : 0) != ZIP_OK) {
    why->writeErrno = errno ? errno : EIO;
    return false;
  }
  ZipCipher cipher(password);
  unsigned char head[ZipCipher::kHeaderSize];
  std::random_device random;
  for (unsigned char& b : head) b = static_cast<unsigned char>(random());
  // The 12-byte header is 11 random bytes followed by the CRC's high byte. inflateEntry compares
  // that last byte to detect a wrong password.
  head[ZipCipher::kHeaderSize - 1] = static_cast<unsigned char>(crc >> 24);
  std::ifstream in(path, std::ios::binary);
  if (!in) why->readFailed = true;
  // The header must go through the cipher before the data, since the cipher's state runs on from
  // the header into the data.
  bool ok = in && writeEncrypted(zf, cipher, head, sizeof head, why) && deflateInto(zf, cipher, in, why);
  errno = 0;
  // A raw entry must be closed with the uncompressed size and CRC, which minizip cannot work out
  // from raw bytes. A close failure is recorded only when nothing failed before it.
  if (zipCloseFileInZipRaw64(zf, size, crc) == ZIP_OK) return ok;
  if (ok) why->writeErrno = errno ? errno : EIO;
  return false;
}

// Reads the raw entry, decrypts and inflates it into `out`; false on a wrong
// password, a damaged stream or a CRC that does not match.
// Stops as soon as the entry gives more bytes than it declares (a small
// entry that would fill the disk); `*writeErrno` tells a failed write.
bool inflateEntry(unzFile uf, const unz_file_info64& info, int method, ZipCipher& cipher, std::ofstream& out,
                  int* writeErrno) {
  unsigned char head[ZipCipher::kHeaderSize];
  if (unzReadCurrentFile(uf, head, sizeof head) != static_cast<int>(sizeof head)) return false;
  cipher.decrypt(head, sizeof head);
  // For entries with a data descriptor (flag bit 3), the check byte is the high byte of the DOS
  // time instead of the CRC's.
  const unsigned char check = (info.flag & 8) ? static_cast<unsigned char>(info.dosDate >> 8)
                                              : static_cast<unsigned char>(info.crc >> 24);
  if (head[ZipCipher::kHeaderSize - 1] != check) return false;
  z_stream zs{};
  // Stored entries (method 0) are copied without inflate.
  if (method == Z_DEFLATED && inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
  std::vector<unsigned char> buf(kChunk), plain(kChunk);
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t total = 0;
  int r = Z_OK, n = 0;
  // Reading ends at the end of the deflate stream, when the entry runs out (0), or on a read error
  // (negative n).
  while (r != Z_STREAM_END && (n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()))) > 0) {
    cipher.decrypt(buf.data(), static_cast<size_t>(n));
    auto emit = [&](const unsigned char* p, size_t k) {
      crc = crc32(crc, p, static_cast<uInt>(k));
      total += k;
      // The byte count is checked before anything is written, so output never goes past the
      // declared size.
      if (total > info.uncompressed_size) return false;
      errno = 0;
      out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(k));
      if (!out) *writeErrno = errno ? errno : EIO;
      return static_cast<bool>(out);
    };
    if (method != Z_DEFLATED) {
      if (!emit(buf.data(), static_cast<size_t>(n))) break;
      continue;
    }
    zs.next_in = buf.data();
    zs.avail_in = static_cast<uInt>(n);
    do {
      zs.next_out = plain.data();
      zs.avail_out = static_cast<uInt>(plain.size());
      r = inflate(&zs, Z_NO_FLUSH);
      // Z_BUF_ERROR only means inflate needs more input, so the next read continues.
      if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) break;
      // A refused emit is turned into Z_DATA_ERROR so that both loops end.
      if (!emit(plain.data(), plain.size() - zs.avail_out)) r = Z_DATA_ERROR;
    } while (zs.avail_out == 0 && r != Z_STREAM_END && r != Z_DATA_ERROR);
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) break;
    if (total > info.uncompressed_size || *writeErrno) break;
  }
  if (method == Z_DEFLATED) inflateEnd(&zs);
  // A stored entry must be read through to 0, and a deflated one must reach the stream end. After
  // that, the CRC, the total and the output stream must all agree.
  const bool ended = method != Z_DEFLATED ? n == 0 : r == Z_STREAM_END;
  return n >= 0 && ended && crc == info.crc && total == info.uncompressed_size && static_cast<bool>(out);
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

Outcome extractCurrent(unzFile uf, const std::string& target, const std::string& name, const std::string& password) {
  unz_file_info64 info{};
  int method = 0, level = 0;
  // The entry is opened raw (1), so minizip returns the encrypted bytes and decryption happens
  // here.
  if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      unzOpenCurrentFile3(uf, &method, &level, 1, nullptr) != UNZ_OK)
    return Outcome::refused("Impossibile estrarre il file " + name);
  // Only encrypted entries (flag bit 0) that are stored or deflated are accepted. Any other entry
  // fails with the wrong-password message.
  bool ok = (info.flag & 1) && (method == 0 || method == Z_DEFLATED);
  int writeErrno = 0;
  if (ok) {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) writeErrno = errno ? errno : EIO;
    ZipCipher cipher(password);
    ok = out && inflateEntry(uf, info, method, cipher, out, &writeErrno);
    errno = 0;
    out.close();
    if (ok && !out) writeErrno = errno ? errno : EIO;
    ok = ok && static_cast<bool>(out);
  }
  const int closed = unzCloseCurrentFile(uf);
  // Disk write errors are reported first, with the target folder, ahead of any other cause.
  if (writeErrno)
    return Outcome::refused(diskFailureText(writeErrno, folderOf(target), "Impossibile estrarre il file " + name));
  if (!ok || closed != UNZ_OK)
    return Outcome::refused("Errore " + std::to_string(closed) + "\nImpossibile estrarre il file " + name +
                            "\n(password errata o file compresso danneggiato)");
  return Outcome::done();
}

// Every entry's name, or a refusal at the first that is not a bare name.
Outcome entryNames(unzFile uf, std::vector<std::string>* names) {
  int r = unzGoToFirstFile(uf);
  if (r != UNZ_OK) return Outcome::refused("Errore " + std::to_string(r) + "\nImpossibile aprire il file compresso");
  for (; r == UNZ_OK; r = unzGoToNextFile(uf)) {
    char name[512] = {0};
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
      return Outcome::refused("Impossibile aprire il file compresso");
    // Names filling the 511-byte buffer are refused too, since they may be cut short.
    if (!bareEntryName(name) || info.size_filename >= sizeof name - 1)
      return Outcome::refused(std::string("Il file compresso contiene un nome non ammesso:\n") + name);
    names->push_back(name);
  }
  if (r != UNZ_END_OF_LIST_OF_FILE) return Outcome::refused("Errore " + std::to_string(r) + "\nImpossibile aprire il file compresso");
  return Outcome::done();
}

}  // namespace

bool bareEntryName(const std::string& name) {
  // Refuses empty names, "." and "..", any '/', '\\' or ':', and a first character below 32. For
  // example, "a/b" is refused but "..x" passes.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string::npos && static_cast<unsigned char>(name[0]) >= 32;
}

Outcome writeArchive(const std::string& zipPath, const std::string& folder, const std::vector<std::string>& names,
                     const std::string& password) {
  // The archive is built under a ".part" name and renamed only once it is complete, so an archive
  // under the final name is never half written.
  const std::string part = zipPath + ".part";
  const std::string cannot = "Impossibile creare il file di destinazione\n" + zipPath;
  // Readable by its owner only: the classic cipher does not keep a copy of
  // the books from anyone who can read the file.
  ::unlink(part.c_str());
  // A leftover part file is removed first. O_EXCL and O_NOFOLLOW then make the create fail rather
  // than open an existing file or follow a link. The empty 0600 file is closed and reopened by
  // minizip, which keeps its mode.
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Outcome::refused(diskFailureText(errno, folderOf(zipPath), cannot), "ERRORE");
  ::close(fd);
  errno = 0;
  zipFile zf = zipOpen64(part.c_str(), APPEND_STATUS_CREATE);
  if (!zf) {
    const int err = errno;
    ::unlink(part.c_str());
    return Outcome::refused(diskFailureText(err, folderOf(zipPath), cannot), "ERRORE");
  }
  bool ok = true;
  std::string failed;
  StoreFailure why;
  for (const std::string& n : names)
    if (ok && !storeFile(zf, folder + "/" + n, n, password, &why)) {
      ok = false;
      failed = n;
    }
  errno = 0;
  // The archive is always closed. A close error counts only when no file failed before it.
  if (zipClose(zf, nullptr) != ZIP_OK && ok) {
    ok = false;
    why.writeErrno = errno ? errno : EIO;
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(part, zipPath, ec);
  if (!ok || ec) {
    std::filesystem::remove(part, ec);
    // A write error, or any failure that is not a read failure, gets the disk text (errno 0 when
    // unknown). A read failure names the unreadable file.
    if (why.writeErrno || !why.readFailed) return Outcome::refused(diskFailureText(why.writeErrno, folderOf(zipPath), cannot), "ERRORE");
    return Outcome::refused(cannot + "\n(file " + failed + " non leggibile)", "ERRORE");
  }
  return Outcome::done();
}

ExtractResult extractArchive(const std::string& zipPath, const std::string& folder, const std::string& password) {
  ExtractResult out;
  unzFile uf = unzOpen64(zipPath.c_str());
  if (!uf) {
    static_cast<Outcome&>(out) = Outcome::refused("Errore -1\nImpossibile aprire il file compresso");
    return out;
  }
  std::vector<std::string> names;
  // Every name is checked before anything is extracted, so one refused name means no file is
  // written.
  Outcome o = entryNames(uf, &names);
  for (int r = o.ok() ? unzGoToFirstFile(uf) : UNZ_END_OF_LIST_OF_FILE; o.ok() && r == UNZ_OK; r = unzGoToNextFile(uf)) {
    // The entry index equals the count extracted so far, because each success adds a name and the
    // first failure ends the loop.
    const std::string& name = names[out.names.size()];
    o = extractCurrent(uf, folder + "/" + name, name, password);
    if (o.ok()) out.names.push_back(name);
  }
  unzClose(uf);
  // The outcome is the last one reached. `names` still lists the entries extracted before a
  // failure.
  static_cast<Outcome&>(out) = o;
  return out;
}

}  // namespace kob::archives
