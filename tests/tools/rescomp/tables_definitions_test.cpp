// The table definitions of resources/tables: every record of the resource
// file built from resources/ is read back with the resource readers and
// compared item by item with the transcription below (file name, driver,
// exclusive flag, fields, indexes). Also the rules of the dictionary as a
// whole, that every key and condition names only fields of its own table and
// functions the expression language knows, and that the comparison notices an
// alteration of any single item of any source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"
#include "tests/tools/rescomp/layout_start.h"
#include "tools/rescomp/resource_tree.h"
#include "tools/rescomp/source_error.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/resources/resource_reader.h"

namespace kob::rescomp {
namespace {

// Both paths are fixed at build time from the source folder. kTableSources ends in '/' so an alias
// and ".tab" can be appended directly.
const char* kResources = KOB_SOURCE_DIR "/resources";
const char* kTableSources = KOB_SOURCE_DIR "/resources/tables/";

// One definition as it must read back: the alias (key "f" + alias), the
// file-name macro string, the fields as "NAME T length decimals" joined by
// "; ", one "index file|key|condition|flags" per index. In every definition
// the driver is empty, the exclusive flag 0 and every tag name empty.
struct TableCase {
  // The key in the directory is "f" followed by this alias, padded to 8 bytes.
  const char* alias;
  const char* file;
  const char* fields;
  // Each entry is "file|key|condition|flags"; tag names are left out because every one must be
  // empty.
  std::vector<const char*> tags;
};

// clang-format off
const TableCase kTables[] = {
    {"abi", R"(=CommonDataPath("abi"))",
     "ABI C 5 0; CAB C 5 0; BIC C 11 0; DENOMI C 88 0; INDIRI C 88 0; LOCAL C 40 0; CITTA C 40 0; CAP C 5 0; "
     "PROV C 2 0",
     {"abi1|abi+cab||d"}},
    {"afa", R"(="afa"+codaz)",
     "TIPO C 1 0; CODICE C 6 0; LISTINO C 2 0; SCOCF N 5 2; AGENTE C 6 0; CONTIP C 1 0; CPARTE C 6 0; "
     "NET_FLG C 1 0",
     {"afa1|tipo+codice||d"}},
    {"all", R"(="all"+codaz)",
     "TIPO C 1 0; SUBCODE C 2 0; CODICE C 6 0; TIPOFILE C 4 0; ITEM M 10 0; DESCR C 70 0",
     {"all1|tipo+subcode+codice||d"}},
    {"ana", R"(="ana"+codaz)",
     "TIPO C 1 0; CODICE C 6 0; RAGSOC C 40 0; ULTRAG C 40 0; INDIRI C 30 0; CAP C 5 0; CODCOM C 6 0; "
     "CITTA C 36 0; LOCALITA C 30 0; PROV C 2 0; PERSON C 1 0; NAZION C 2 0; PARIVA C 11 0; CODFIS C 16 0; "
     "AGGANC C 6 0; CPARTE C 6 0; SCONTO C 1 0; MODPAG C 40 0; MODPA2 C 40 0; TIPPAG C 3 0; EURO C 1 0; "
     "TELEFO C 20 0; FAX C 20 0; EMAIL C 65 0; PEC C 65 0; NOTE C 40 0; ALIQUO C 5 0; IBAN C 27 0; "
     "COMIVA C 1 0; CODFTEL C 7 0; REGFISC C 4 0; NET_FLG C 1 0",
     {"ana1|tipo+codice||d",
      "ana2|tipo+ragsoc||d",
      "ana3|tipo+pariva|!Empty(pariva)|d",
      "ana4|tipo+codfis|!Empty(codfis)|d",
      R"(ana5|agganc+codice|tipo$"DR"|d)"}},
    {"art", R"(="art"+codaz)",
     "CODICE C 6 0; DENOMI C 40 0; ARTFOR C 25 0; CODFOR C 6 0; TIPO C 1 0; UM C 2 0; UMA C 2 0; CONF N 6 0; "
     "CONV N 7 3; LISTINO N 12 6; SCONTO N 5 2; ALIQUO C 5 0; GRUPPO C 3 0; CATEGO C 3 0; CPARTA C 6 0; "
     "CPARTV C 6 0; NET_FLG C 1 0",
     {"art1|codice||d",
      "art2|denomi||d"}},
    {"boe", R"(="boe"+codaz)",
     "TIPO C 1 0; CAUS C 2 0; NDOC C 6 0; PROT C 25 0; NOMEFILE C 50 0; FILEXML M 10 0; RICESITO M 10 0; "
     "PDF M 10 0",
     {"boe1|tipo+prot||d",
      "boe2|tipo+caus+ndoc||d",
      "boe3|nomefile||d"}},
    {"cam", R"(="cam"+codaz)",
     "CODCAU C 4 0; DESCAU C 30 0; CDOC C 1 0; RIGA C 1 0; CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; "
     "QUANT N 11 2; PREZZO N 12 3; DA C 1 0; LORDO N 11 2; IMPORTO N 11 2; ALIQUO C 5 0; IVA N 9 0; "
     "DESCR C 40 0",
     {"cam1|cdoc+codcau||d",
      R"(cam2|cdoc+descau|riga=="A"|d)"}},
    {"cau", R"(="cau"+codaz)",
     "CODCAU C 4 0; DESCAU C 30 0; CDOC C 1 0; RIGA C 1 0; CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; DA C 1 0; "
     "IMPORTO N 12 2; ALIQUO C 5 0; IVA N 9 2; DESCR C 40 0; DDOCUM D 8 0; CDOCUM C 2 0; NDOCUM C 6 0; "
     "DSCADE D 8 0; CODDEL C 7 0; CPARTE C 7 0; CODCDR C 6 0; NET_FLG C 1 0",
     {"cau1|cdoc+codcau||d",
      R"(cau2|cdoc+descau|riga=="A"|d)"}},
    {"com", R"(=CommonDataPath("com"))",
     "CODICE C 6 0; COMUNE C 35 0; PROVINCIA C 2 0; CATASTO C 4 0; CODREG C 3 0; CODNAZ C 3 0; CAP C 5 0; "
     "PREF C 4 0",
     {R"(com1|codice|provincia!="IT"|d)",
      R"(com2|comune|provincia!="IT"|d)",
      "com3|cap|!Empty(cap)|d",
      R"(com4|codreg|provincia$"IT,EE"|d)"}},
    {"cor", R"(=vrl_FNameTemp("cor"))",
     "DATA D 8 0; IMPORTO N 16 2",
     {}},
    {"dif", R"(=vrl_FNameTemp("_tmp_dif"))",
     "RIGA C 120 0",
     {}},
    {"tcau", R"(=vrl_FNameTemp("_tmp_cau"+codaz+codan))",
     "CODICE C 7 0; CAUS C 2 0; QUANT N 14 2; DARE N 15 2; AVERE N 15 2",
     {}},
    {"tecr", R"(=vrl_FNameTemp("_tmp_ecr"+codaz+codan))",
     "DATA D 8 0; DARE N 16 2; AVERE N 16 2; DESCR C 40 0; LONGDESCR C 255 0; CAUBAN C 40 0; RIGA C 6 0; "
     "CONTIP C 1 0; CODICE C 6 0; DDOCUM D 8 0; CDOCUM C 2 0; NDOCUM C 6 0; ECRREC N 10 0",
     {}},
    {"csp", R"(="csp"+codaz)",
     "CODICE C 6 0; DENOMI C 40 0; DESAGG C 40 0; INVENT C 6 0; SUBINV C 3 0; CATEGO C 3 0; AGGPDC C 6 0; "
     "NUMPROT C 6 0; DATAPROT D 8 0; QUANTITA N 3 0; CODFOR C 6 0; STORICO N 13 2; DEDFIS N 6 2; "
     "VALNONAMM N 13 2; DATINI D 8 0; DATFIN D 8 0; CALCAMM C 1 0; COEFFCOR N 6 2; VALAMM N 13 2; "
     "STORICOD N 13 2; REALIZZO N 13 2; FONDINI N 13 2; FONDOF N 13 2; FONDOFF N 13 2; FONDOFFD N 13 2; "
     "VALAMMF N 13 2; VALCONF N 13 2; NUMFAT C 6 0; DATAFAT D 8 0; CODCLI C 6 0; VALVEN N 13 2; PLUSMIN N 13 2; "
     "CONSEGNA C 3 0; NOTA C 40 0; NET_FLG C 1 0",
     {"csp1|codice||d",
      "csp2|denomi||d",
      "csp3|dtos(dataprot)+numprot||d",
      "csp4|catego+dtos(dataprot)+numprot+codice||d",
      "csp5|invent+subinv||d"}},
    {"def", R"(=vrl_FNameTemp("def"))",
     "DOC C 8 0; RS C 40 0; IM N 12 2; IV N 12 2; PR N 12 2",
     {"def1|doc||d"}},
    {"ecc", R"(="ecc"+codaz)",
     "ABI C 5 0; CAUBAN C 40 0; CONTO C 6 0",
     {"ecc1|abi+cauban||d"}},
    {"ecd", R"(="ecd"+codaz)",
     "CODICE C 3 0; CODCC C 3 0; NOTE C 40 0; NOMEFILE C 50 0; DOCUMENTO M 10 0; COLONNE C 10 0; "
     "STARTRIGA N 2 0; NUMCC C 2 0; NET_FLG C 1 0",
     {"ecd1|codice||d",
      "ecd2|codcc+codice||d"}},
    {"ecr", R"(="ecr"+codaz)",
     "CODECD C 3 0; RIGA C 6 0; CHECKSUM C 5 0; DATA D 8 0; CAUBAN C 40 0; LONGDESCR C 255 0; DARE N 16 2; "
     "AVERE N 16 2; CONTIP C 1 0; CODICE C 6 0; CAUS C 2 0; NDOC C 6 0; DESCR C 40 0; DDOCUM D 8 0; "
     "CDOCUM C 2 0; NDOCUM C 6 0",
     {"ecr1|codecd+DToS(data)+riga||d",
      "ecr2|codecd+cauban+DToS(data)+riga||d",
      "ecr3|DToS(data)+checksum||d"}},
    {"f24", R"(="f24"+codan)",
     "CODICE C 2 0; SCADENZA D 8 0; DESCR C 30 0; IDDOC C 15 0; STATUS C 1 0; SEZIONE C 1 0; TRIBUTO C 4 0; "
     "RATEAZ C 4 0; ANNO C 4 0; SEDE C 5 0; MATRINPS C 17 0; PERINI C 6 0; PERFIN C 6 0; DEBITO N 12 2; "
     "CREDITO N 12 2; NET_FLG C 1 0",
     {"f241|codice+sezione+tributo||d"}},
    {"fel", R"(="fel"+codaz)",
     "TIPO C 1 0; DTRASM D 8 0; PROTINV C 5 0; IDFT C 12 0; PROTSDI C 12 0; CAUS C 2 0; NDOC C 6 0; "
     "NOMEFILE C 50 0; FILEXML M 10 0; TIPINV C 2 0; RICINV M 10 0; TIPESI C 2 0; RICESITO M 10 0; "
     "DESCR C 40 0; DETTAGLIO C 100 0; BOLLI N 6 2",
     {"fel1|tipo+protinv||d",
      "fel2|tipo+caus+ndoc||d",
      "fel3|nomefile||d"}},
    {"gpd", R"(=CommonDataPath("genya"))",
     "CODICE C 6 0; DENOMI C 100 0",
     {"gpd1|codice||d",
      "gpd2|Upper(denomi)||d"}},
    {"itp", R"(=vrl_FNameTemp("itp"))",
     "FATT C 8 0; FORN C 80 0; DATAFT D 8 0; SCAD D 8 0; RATA N 12 2; DPAG D 8 0; GDIF N 4 0; BASE N 32 2",
     {}},
    {"iva", R"(="iva"+codan)",
     "ANNO C 4 0; RAGSOC C 60 0; COGNOME C 24 0; NOME C 20 0; CFISC C 16 0; PIVA C 11 0; CODATT C 6 0; "
     "CONTSEP C 1 0; GRUPPO C 1 0; EVENTI C 1 0; CF_DICH C 16 0; CARICA C 1 0; PIVADICH C 11 0; PRONTA C 1 0; "
     "PRONTA_COR C 1 0; CD0101 N 11 0; CD0102 N 11 0; CD0103 N 11 0; CD0104 N 11 0; CD0105 N 11 0; "
     "CD0201 N 11 0; CD0202 N 11 0; CD0203 N 11 0; CD0204 N 11 0; CD0205 N 11 0; CD0301 N 11 0; CD0302 N 11 0; "
     "CD0303 N 11 0; CD0304 N 11 0; CD0401 N 11 0; CD0501 N 11 0; CD0601 N 11 0; CD0602 N 11 0; CFINTER C 16 0; "
     "NCAF C 5 0; IVACONTR C 1 0; IVASTU C 1 0; DATATRA D 8 0; NET_FLG C 1 0",
     {}},
    {"liq", R"(="liq"+codaz)",
     "DTRASM D 8 0; PROTINV C 5 0; NOMEFILE C 30 0; FILEXML M 10 0; FILEP7M M 10 0; RICINV M 10 0",
     {"liq1|protinv||d"}},
    {"lot", R"(="lot"+codaz)",
     "CODART C 6 0; CODLOT C 15 0; SCADENZA D 8 0; QUANT N 12 2; QINI N 12 2; NET_FLG C 1 0",
     {"lot1|codart+codlot||d"}},
    {"mag", R"(="mag"+codaz)",
     "CAUS C 2 0; DATA D 8 0; NDOC C 6 0; CDOC C 1 0; RIGA C 1 0; STATUS C 1 0; CONTIP C 1 0; CODICE C 6 0; "
     "CLIFOR C 7 0; SCONTO C 6 0; NMAGAZ C 2 0; CODAGE C 6 0; QUANT N 11 2; CODLOT C 15 0; LORDO N 12 2; "
     "ALIQUO C 5 0; IVA N 9 2; DESCR C 40 0; DARE N 12 2; AVERE N 12 2; CAUSB C 2 0; DATAB D 8 0; NDOCB C 6 0; "
     "CAUSO C 2 0; DATAO D 8 0; NDOCO C 6 0; CAUSX C 2 0; DATAX D 8 0; NDOCX C 6 0; DDOCUM D 8 0; CDOCUM C 2 0; "
     "NDOCUM C 6 0; DSCADE D 8 0; NUMFAT C 14 0; CODPAG C 3 0; EMIRIB C 1 0; USER C 3 0; NET_FLG C 1 0",
     {"mag1|dtos(data)+caus+ndoc+riga||d",
      "mag2|"
        "contip+codice+iif(Empty(datab),DToS(data)+caus+ndoc,DToS(datab)+causb+ndocb)|"
        R"(!Empty(contip).and.cdoc$"AVCSPIOQ".and.!riga$"BDHP"|)"
        "d",
      R"(mag3|caus+ndoc+dtos(data)|riga=="A"|d)",
      R"(mag4|Str(Month(data),2)+caus+ndoc|riga=="A"|d)",
      "mag5|causb+ndocb+riga||d",
      "mag6|causo+ndoco+riga+caus+ndoc||d",
      R"(mag7|codice+numfat+ndocum+cdoc+Str(Year(ddocum)%100,2)|riga=="A".and.cdoc$"ACQ"|d)",
      R"(mag8|clifor+if(Empty(datab),DToS(data),DToS(datab))|riga$"IJ".and.contip=="M".and.cdoc$"AVCSPIOQ"|d)",
      R"(mag9|nmagaz+codice|contip=="M".and.cdoc$"AVCSPIOQ"|d)",
      "maga|"
        "codice+codlot+iif(Empty(datab),DToS(data)+caus+ndoc,DToS(datab)+causb+ndocb)|"
        R"(contip=="M".and.cdoc$"AVCSPI"|)"
        "d"}},
    {"mov", R"(="mov"+codaz)",
     "DATA D 8 0; CAUS C 2 0; CDOC C 1 0; NDOC C 6 0; RIGA C 1 0; CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; "
     "DARE N 12 2; AVERE N 12 2; ALIQUO C 5 0; IVA N 9 2; DESCR C 40 0; DDOCUM D 8 0; CDOCUM C 2 0; "
     "NDOCUM C 6 0; DSCADE D 8 0; NUMFAT C 14 0; CODDEL C 7 0; CPARTE C 7 0; CODCDR C 6 0; USER C 3 0; "
     "PDF L 1 0; NET_FLG C 1 0",
     {"mov1|dtos(data)+caus+ndoc+riga||d",
      R"(mov2|contip+codice+dtos(data)+caus+ndoc|!Empty(contip).and.cdoc$"ASVP".and.!riga$"BDHP"|d)",
      R"(mov3|caus+ndoc+dtos(data)|riga=="A"|d)",
      R"(mov4|Str(Month(data),2)+caus+ndoc|riga=="A"|d)",
      R"(mov5|cdocum+ndocum+DToS(ddocum)+contip+codice|cdoc$"PR".and.!Empty(ddocum).and.!riga$"BDH"|d)",
      "mov6|"
        R"(SubStr(cparte,2)+Left(cparte,1)+coddel+if(cdoc=="F",if(caus=="BP","A","B"),"G")+DToS(data)+caus+ndoc|)"
        R"(!Empty(cparte).and.if(contip!="G",riga$"LP".or.(cdoc=='P'.and.!caus$'BA,AP'),!riga$"BDH")|)"
        "d",
      "mov7|"
        "codice+numfat+ndocum+Str(Year(ddocum)%100,2)|"
        R"((riga=="L".and.contip=="F").or.(riga=="A".and.cdoc=="A")|)"
        "d",
      R"(mov8|Left(sconto,3)+coddel|riga!="B".and.!empty(coddel)|d)"}},
    {"mrd", R"(="mrd"+codaz)",
     "CONTIP C 1 0; CODICE C 6 0; CLIFOR C 6 0; ADARE N 13 2; QADARE N 12 2; AAVERE N 13 2; QDARE N 12 2; "
     "DARE N 13 2; QAVERE N 12 2; AVERE N 13 2; EDARE N 13 2; EAVERE N 13 2; NET_FLG C 1 0",
     {"mrd1|codice+clifor||d"}},
    {"mrg", R"(="mrg"+codaz)",
     "CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; MESE C 2 0; ADARE N 13 2; QADARE N 12 2; AAVERE N 13 2; "
     "QDARE N 12 2; DARE N 13 2; QAVERE N 12 2; AVERE N 13 2; EDARE N 13 2; EAVERE N 13 2; QFIN N 12 2; "
     "LIFO N 13 2; MEDIO N 13 2; FIFO N 13 2; NET_FLG C 1 0",
     {"mrg1|contip+codice+sconto+mese||d",
      "mrg2|mese+contip+codice+sconto||d"}},
    {"mrm", R"(="mrm"+codaz)",
     "CODICE C 6 0; CLIFOR C 7 0; MESE C 2 0; ADARE N 13 2; QADARE N 12 2; AAVERE N 13 2; QDARE N 12 2; "
     "DARE N 13 2; QAVERE N 12 2; AVERE N 13 2; EDARE N 13 2; EAVERE N 13 2; NET_FLG C 1 0",
     {"mrm1|codice+clifor+mese||d",
      "mrm2|mese+codice+clifor||d"}},
    {"mrn", R"(="mrn"+codaz)",
     "CONTIP C 1 0; CODICE C 6 0; ADARE N 13 2; QADARE N 12 2; AAVERE N 13 2; QDARE N 12 2; DARE N 13 2; "
     "QAVERE N 12 2; AVERE N 13 2; EDARE N 13 2; EAVERE N 13 2; NET_FLG C 1 0",
     {"mrn1|codice||d"}},
    {"mrs", R"(="mrs"+codaz)",
     "CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; ADARE N 13 2; QADARE N 12 2; AAVERE N 13 2; QDARE N 12 2; "
     "DARE N 13 2; QAVERE N 12 2; AVERE N 13 2; EDARE N 13 2; EAVERE N 13 2; QFIN N 12 2; LIFO N 13 2; "
     "MEDIO N 13 2; FIFO N 13 2; NET_FLG C 1 0",
     {"mrs1|contip+codice+sconto||d"}},
    {"mrt", R"(="mrt"+codaz)",
     "CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; ADARE N 13 2; QADARE N 12 2; AAVERE N 13 2; QDARE N 12 2; "
     "DARE N 13 2; QAVERE N 12 2; AVERE N 13 2; EDARE N 13 2; EAVERE N 13 2; QFIN N 12 2; LIFO N 13 2; "
     "MEDIO N 13 2; FIFO N 13 2; NET_FLG C 1 0",
     {"mrt1|contip+codice+sconto||d"}},
    {"nix", R"(="nix"+codaz)",
     "FOGLIO C 5 0; TIPO C 2 0; SCENARIO C 4 0; DESCR C 254 0; TAG_XBRL C 254 0; COMMENTO M 10 0; "
     "FORMULA C 254 0; PERIODO C 1 0; RIFCEE C 5 0; VALORE N 15 2",
     {"nix1|foglio+tipo||d"}},
    {"nsp", R"(="nsp"+codaz)",
     "DATA D 8 0; CAUS C 2 0; CDOC C 1 0; NDOC C 6 0; RIGA C 1 0; CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; "
     "DARE N 12 2; AVERE N 12 2; ALIQUO C 5 0; IVA N 9 2; DESCR C 40 0; DDOCUM D 8 0; CDOCUM C 2 0; "
     "NDOCUM C 6 0; DSCADE D 8 0; NUMFAT C 14 0; CODDEL C 7 0; CPARTE C 7 0; CODCDR C 6 0; USER C 3 0; "
     "PDF L 1 0; NET_FLG C 1 0",
     {"nsp1|Right(codcdr,2)+Left(codcdr,4)+user||d"}},
    {"pan", R"(="pan"+codaz)",
     "TIPANA C 1 0; CODICE C 6 0; NOME C 10 0; ETIC C 25 0; TIPO C 1 0; LUNG N 2 0; VALORE C 100 0; "
     "NET_FLG C 1 0",
     {"pan1|tipana+codice+nome||d"}},
    {"pdc", R"(="pdc"+codaz)",
     "CODICE C 6 0; DENOMI C 40 0; SCONTO C 1 0; ALIQUO C 5 0; TIPO C 1 0; REFINA C 2 0; BIRAP C 1 0; "
     "CFLOW C 1 0; VERCAP C 1 0; EMIMAN C 1 0; CPARTE C 6 0; DENOM2 C 40 0; RICLAS C 15 0; CODFIN C 6 0; "
     "CSIOPE C 8 0; NET_FLG C 1 0",
     {"pdc1|codice||d",
      "pdc2|denomi||d"}},
    {"pdg", R"(=vrl_FNameTemp("_tmp_eg"))",
     "CODICE C 6 0; DENOMI C 40 0; SCONTO C 1 0; ALIQUO C 5 0; TIPO C 1 0; REFINA C 2 0; BIRAP C 1 0; "
     "CFLOW C 1 0; VERCAP C 1 0; EMIMAN C 1 0; CPARTE C 6 0; DENOM2 C 40 0; RICLAS C 15 0; CODFIN C 6 0; "
     "CSIOPE C 8 0; NET_FLG C 1 0",
     {}},
    {"pra", R"(=ThisApp():cTmpPath+"pra"+codaz)",
     "CODICE C 6 0; DESCR C 40 0; TIPO C 1 0; SCONTO C 6 0; CEDARE0 N 13 2; CEAVERE0 N 13 2; CEDARE1 N 13 2; "
     "CEAVERE1 N 13 2; CEDARE2 N 13 2; CEAVERE2 N 13 2; CEDARE3 N 13 2; CEAVERE3 N 13 2; CEDARE4 N 13 2; "
     "CEAVERE4 N 13 2",
     {"pra1|codice+descr+sconto||d"}},
    {"prg", R"(="prg"+codaz)",
     "CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; MESE C 2 0; ADARE N 13 2; AAVERE N 13 2; DARE N 13 2; "
     "AVERE N 13 2; EDARE N 13 2; EAVERE N 13 2",
     {"prg1|contip+codice+sconto+mese||d",
      "prg2|mese+contip+codice+sconto||d"}},
    {"pro", R"(="pro"+codaz)",
     "CODICE C 6 0; SCONTO C 6 0; EDARE N 13 2; EAVERE N 13 2; CEDARE N 13 2; CEAVERE N 13 2; CEDARE0 N 13 2; "
     "CEAVERE0 N 13 2; CEDARE1 N 13 2; CEAVERE1 N 13 2; CEDARE2 N 13 2; CEAVERE2 N 13 2; CEDARE3 N 13 2; "
     "CEAVERE3 N 13 2; CEDARE4 N 13 2; CEAVERE4 N 13 2",
     {"pro1|codice+sconto||d"}},
    {"prr", R"(=vrl_FNameTemp("_tmp_prr"+codaz+codan))",
     "RIGA C 5 0; CODICE C 6 0; DARE N 12 2; AVERE N 12 2",
     {}},
    {"prs", R"(="prs"+codaz)",
     "CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; ADARE N 13 2; AAVERE N 13 2; DARE N 13 2; AVERE N 13 2; "
     "EDARE N 13 2; EAVERE N 13 2",
     {"prs1|contip+codice+sconto||d"}},
    {"rcl", R"(="rcl"+codaz)",
     "TIPO C 3 0; RIGA C 5 0; DESCR C 100 0; ALLIN C 1 0; STAMPA C 1 0; FORM C 200 0; VALAC N 15 2; "
     "VALAP1 N 15 2; VALAP2 N 15 2; VALAP3 N 15 2; VALAP4 N 15 2",
     {"rcl|tipo+riga||d"}},
    {"rcx", R"(=vrl_FNameTemp("_tmp_rcx"+codaz+codan))",
     "CEE C 5 0; XBR C 5 0; XBRL N 5 0; TIPO C 1 0; SEGNO N 2 0; DESCR C 254 0; TAG_XBRL C 254 0; VALAC N 15 2; "
     "VALAP1 N 15 2; VALAP2 N 15 2; VALAP3 N 15 2; VALAP4 N 15 2",
     {"rcx1|tag_xbrl||d"}},
    {"semnet", "semnet",
     "NOMEFL C 10 0; NUMERO C 10 0; ACCESS N 10 0; MAXACC N 10 0; NOMEUTEN C 10 0",
     {}},
    {"sfa", R"(="sfa"+codaz)",
     "CODICE C 6 0; ANNO C 4 0; DATA D 8 0; QUOTA N 13 2; NET_FLG C 1 0",
     {"sfa1|codice+anno||d",
      "sfa2|anno+codice||d"}},
    {"studio", R"(=CommonDataPath("studio"))",
     "CODFIS C 16 0; NCAF C 5 0; TIPO C 2 0; PFISICA C 1 0; COGNOME C 24 0; NOME C 20 0; SESSO C 1 0; "
     "DNASC C 8 0; LNASC C 40 0; PNASC C 2 0; LRESID C 40 0; PRESID C 2 0; INDIRI C 35 0; CAP C 5 0; "
     "RAGSOC C 60 0; SEDE C 40 0; PSEDE C 2 0; ISEDE C 35 0; CAPSEDE C 5 0; DOMFIS C 40 0; PDOMFIS C 2 0; "
     "IDOMFIS C 35 0; CAPDOMFIS C 5 0; LOCUFFPER C 40 0; PRVUFFPER C 2 0; INDUFFPER C 35 0; CAPUFFPER C 5 0",
     {}},
    {"tabe", R"(="tab"+codaz)",
     "TIPO C 1 0; CODICE C 3 0; DESCR C 30 0; FILLER C 35 0; NET_FLG C 1 0",
     {"tab1|tipo+codice||d",
      "tab2|tipo+descr||d"}},
    {"tmag", R"(=vrl_FNameTemp("_tmp_mag"+codaz+codan))",
     "CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; QUANT N 11 2; CODLOT C 15 0; PREZZO N 13 6; DA C 1 0; "
     "LORDO N 11 2; IMPORTO N 11 2; ALIQUO C 5 0; IVA N 9 2; DESCR C 40 0; CAUSB C 2 0; DATAB D 8 0; "
     "NDOCB C 6 0; CAUSO C 2 0; DATAO D 8 0; NDOCO C 6 0; CAUSX C 2 0; DATAX D 8 0; NDOCX C 6 0",
     {}},
    {"tmov", R"(=vrl_FNameTemp("_tmp_mov"+codaz+codan))",
     "CONTIP C 1 0; CODICE C 6 0; SCONTO C 6 0; DA C 1 0; IMPORTO N 12 2; ALIQUO C 5 0; IVA N 9 2; "
     "DESCR C 40 0; DDOCUM D 8 0; CDOCUM C 2 0; NDOCUM C 6 0; DSCADE D 8 0; CPARTE C 7 0; CODCDR C 6 0; "
     "CODDEL C 7 0",
     {}},
    {"trs", R"(="trs"+codaz)",
     "CAUS C 2 0; NDOC C 6 0; DTRAS D 8 0; OTRAS C 5 0; ASPETTO C 15 0; NCOLLI N 9 0; CTRAS C 20 0; "
     "CURA C 15 0; PORTO C 15 0; TARGA C 40 0; VETTORE C 6 0; NET_FLG C 1 0",
     {"trs1|caus+ndoc||d",
      "trs2|vettore+targa||u"}},
    {"xxtpstm", R"(=ThisApp():cDatPath+"spool/xxtpstm")",
     "PR_NO N 3 0; PR_NAME C 50 0; PORT C 4 0; FILE C 12 0; NET C 30 0; INIT_PR C 50 0; EXIT_PR C 50 0; "
     "BOLD_ON C 50 0; BOLD_OFF C 50 0; OVRL_ON C 50 0; OVRL_OFF C 50 0; UNDL_ON C 50 0; UNDL_OFF C 50 0; "
     "ENL_ON C 50 0; ENL_OFF C 50 0; ITAL_ON C 50 0; ITAL_OFF C 50 0; HIGH_ON C 50 0; HIGH_OFF C 50 0; "
     "LOW_ON C 50 0; LOW_OFF C 50 0; COND_ON C 50 0; COND_OFF C 50 0; NLQ_ON C 50 0; NLQ_OFF C 50 0; LQ C 30 0; "
     "DRFT C 30 0; PICA C 30 0; ELITE C 30 0; IBMEXT C 30 0; PORTRAIT C 30 0; LNDSCPE C 30 0; USER1_ON C 50 0; "
     "USER1_OFF C 50 0; USER2_ON C 50 0; USER2_OFF C 50 0; USER3_ON C 50 0; USER3_OFF C 50 0; USER4_ON C 50 0; "
     "USER4_OFF C 50 0; USER5_ON C 50 0; USER5_OFF C 50 0; USER6_ON C 50 0; USER6_OFF C 50 0; USER7_ON C 50 0; "
     "USER7_OFF C 50 0; RESERV_ON C 50 0; RESERV_OFF C 50 0; GRAPH_DRIV C 20 0; PAGE_LEN N 3 0; "
     "HEAD_MARG N 2 0; FOOT_MARG N 2 0; FL8 C 30 0; FL11 C 30 0; FL14 C 30 0; LPI6 C 30 0; LPI8 C 30 0; "
     "NET_FLG C 1 0",
     {"xxtpstm1|upper(pr_name)||d"}},
};
// clang-format on

// The tables whose record ends with the change counter NET_FLG (C 1).
const std::set<std::string> kCounted = {"afa", "ana", "art", "cau", "csp", "ecd", "f24", "iva",
                                        "lot", "mag", "mov", "mrd", "mrg", "mrm", "mrn", "mrs",
                                        "mrt", "nsp", "pan", "pdc", "pdg", "sfa", "tabe", "trs", "xxtpstm"};

// Empty text gives no pieces rather than one empty piece, so an empty list in a case compares
// equal to an empty list read back. split("a; b", "; ") gives {"a", "b"}, and a trailing separator
// gives a trailing "".
std::vector<std::string> split(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  for (size_t start = 0;;) {
    size_t at = text.find(sep, start);
    out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + sep.size();
  }
}

// A definition record as the resource readers give it back.
struct Definition {
  std::string file;
  std::string driver;
  // -1 until read, so a record that was never read does not pass as exclusive 0.
  int exclusive = -1;
  std::vector<std::string> nameSlots;  // the 10-byte names as stored
  std::vector<std::string> fields;     // "NAME t length decimals", the type letter as stored
  std::vector<std::string> tags;       // "index file|key|condition|flags"
  std::vector<std::string> tagNames;
  // Bytes between the last index and the record's end that the reader did not consume.
  uint64_t leftover = 0;  // bytes of the record after the last index
};

// Reads the record in stored order: file, driver, exclusive byte, 2-byte field count with fields,
// 1-byte index count with indexes. Both loops also stop at end, so a damaged count cannot read
// into the next record. What remains before end becomes leftover; an overrun past end gives 0.
Definition readDefinition(res::ResourceReader& r, uint64_t end) {
  Definition d;
  d.file = r.readString();
  d.driver = r.readString();
  d.exclusive = r.readByte();
  const int fields = r.readInt();
  for (int i = 0; i < fields && r.position() < end; ++i) {
    std::string slot = r.readString(10);
    std::string type = r.readString(1);
    const int length = r.readInt();
    const int decimals = r.readByte();
    d.nameSlots.push_back(slot);
    // Trailing blanks are trimmed for the field text; nameSlots keeps the stored 10 bytes for the
    // name-format checks.
    std::string name = slot.substr(0, slot.find_last_not_of(' ') + 1);
    d.fields.push_back(name + " " + type + " " + std::to_string(length) + " " + std::to_string(decimals));
  }
  const int indexes = r.readByte();
  for (int i = 0; i < indexes && r.position() < end; ++i) {
    std::string file = r.readString();
    std::string key = r.readString();
    std::string condition = r.readString();
    d.tagNames.push_back(r.readString());
    // The fifth string is the flags. The tag name, the fourth, is kept apart, so tags compare as
    // four parts.
    d.tags.push_back(file + "|" + key + "|" + condition + "|" + r.readString());
  }
  d.leftover = end > r.position() ? end - r.position() : 0;
  return d;
}

// The fields of a case with the type letter in lower case, as stored.
std::vector<std::string> expectedFields(const TableCase& c) {
  std::vector<std::string> out = split(c.fields, "; ");
  for (std::string& f : out) {
    size_t at = f.find(' ');
    f[at + 1] = static_cast<char>(std::tolower(static_cast<unsigned char>(f[at + 1])));
  }
  return out;
}

// A count mismatch is reported once. Entries are then compared position by position over the
// shorter length and numbered from 1.
void compareLists(const char* what, const std::vector<std::string>& want, const std::vector<std::string>& got,
                  std::vector<std::string>& out) {
  if (want.size() != got.size())
    out.push_back(std::string(what) + ": " + std::to_string(got.size()) + " read, " + std::to_string(want.size()) +
                  " expected");
  for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
    if (want[i] != got[i]) out.push_back(std::string(what) + " " + std::to_string(i + 1) + ": read \"" + got[i] +
                                         "\", expected \"" + want[i] + "\"");
}

// Every way in which a definition read back departs from its case.
std::vector<std::string> differences(const TableCase& c, const Definition& d) {
  std::vector<std::string> out;
  if (d.file != c.file) out.push_back("file name: read \"" + d.file + "\", expected \"" + c.file + "\"");
  if (!d.driver.empty()) out.push_back("driver: read \"" + d.driver + "\", expected empty");
  if (d.exclusive != 0) out.push_back("exclusive: read " + std::to_string(d.exclusive) + ", expected 0");
  compareLists("field", expectedFields(c), d.fields, out);
  compareLists("index", std::vector<std::string>(c.tags.begin(), c.tags.end()), d.tags, out);
  for (size_t i = 0; i < d.tagNames.size(); ++i)
    if (!d.tagNames[i].empty()) out.push_back("tag name " + std::to_string(i + 1) + ": \"" + d.tagNames[i] + "\"");
  if (d.leftover != 0) out.push_back(std::to_string(d.leftover) + " bytes after the last index");
  return out;
}

// Each difference goes on its own indented line of the failure message.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

// The names an expression text uses: identifiers called as functions and the
// others. Quoted texts, numbers and the dotted words (.and., .t.) are skipped.
struct Names {
  std::vector<std::string> functions;
  std::vector<std::string> others;
};

// A word counts as a function when its next non-blank character is '('. All names are upper-cased,
// so they compare with stored field names and registered functions regardless of case. Any other
// character is skipped one at a time.
Names namesIn(std::string_view text) {
  Names names;
  auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      // A quote skips to the next quote of the same kind. An unterminated quote skips the rest of
      // the text.
      size_t close = text.find(c, i + 1);
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else if (c == '.') {
      size_t j = i + 1;
      while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
      // ".and." and ".t." are skipped whole. A dot not followed by letters and then another dot
      // skips only itself, so "x.5" still yields X.
      i = (j > i + 1 && j < text.size() && text[j] == '.') ? j + 1 : i + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    } else if (isWord(c)) {
      size_t j = i;
      while (j < text.size() && isWord(text[j])) ++j;
      // Blanks before '(' are allowed: "upper (pr_name)" gives the function UPPER.
      size_t k = text.find_first_not_of(' ', j);
      const bool call = k != std::string_view::npos && text[k] == '(';
      (call ? names.functions : names.others).push_back(upperAscii(text.substr(i, j - i)));
      i = j;
    } else {
      ++i;
    }
  }
  return names;
}

// The resource file built from resources/, open in a fresh Runtime, and every
// definition record in it by alias.
class BuiltTables : public ::testing::Test {
 protected:
  // A SourceError turns into a failure that ends SetUp. The container is written to a memory file
  // and opened as the resource file, and every directory entry before the 4-byte trailer is
  // collected as key and record offset.
  void SetUp() override {
    CompiledResources compiled;
    try {
      compiled = ResourceTree::compile(kResources, "KOB", "1.6.029");
    } catch (const SourceError& e) {
      FAIL() << e.what();
    }
    std::error_code ec;
    ASSERT_TRUE(rt_.service<files::FileSystem>().writeAll("mem:kob.hlp", compiled.container, ec));
    res::ResourceFile& file = rt_.service<res::ResourceFile>();
    ASSERT_TRUE(file.open(rt_, "mem:kob.hlp", "kob", "1.6.029", "kob.hlp"));
    res::ResourceReader r = *file.reader(rt_);
    r.seek(r.size() - 4);
    const uint64_t directory = r.readLong();
    std::vector<std::pair<std::string, uint64_t>> entries;
    for (uint64_t at = directory; at + 12 <= r.size() - 4; at += 12) {
      r.seek(at);
      std::string key = r.readString(8);
      entries.emplace_back(key, r.readLong());
    }
    std::set<uint64_t> starts;
    // Every record's true start goes into the set. Layout records use layoutStart because their
    // entry points past their blocks. Each definition then ends at the smallest start above its
    // own, or at the directory for the last, whatever order the directory lists them in.
    for (const auto& e : entries) starts.insert(e.first[0] == 's' ? layoutStart(r, e.second) : e.second);
    for (const auto& [key, start] : entries) {
      keys_.push_back(key);
      if (key[0] != 'f') continue;
      auto next = starts.upper_bound(start);
      r.seek(start);
      // Drops the leading 'f' and the padding: "fabi    " has its last non-blank at 3, so
      // substr(1, 3) gives "abi".
      std::string alias = key.substr(1, key.find_last_not_of(' '));
      read_[alias] = readDefinition(r, next == starts.end() ? directory : *next);
    }
  }

  Runtime rt_;
  std::vector<std::string> keys_;  // every key of the directory, 8 bytes
  std::map<std::string, Definition> read_;
};

TEST_F(BuiltTables, EveryDefinitionReadsBackAsTranscribed) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.alias);
    auto it = read_.find(c.alias);
    ASSERT_NE(it, read_.end()) << "no record \"f" << c.alias << "\"";
    std::vector<std::string> diff = differences(c, it->second);
    EXPECT_TRUE(diff.empty()) << joined(diff);
  }
}

// Both the transcription and the container must hold 53 definitions. Aliases must be unique, each
// record read must have a transcription, and no directory key may appear twice.
TEST_F(BuiltTables, TheDictionaryHoldsTheFiftyThreeTablesOnce) {
  EXPECT_EQ(std::size(kTables), 53u);
  EXPECT_EQ(read_.size(), 53u);
  std::set<std::string> aliases;
  for (const TableCase& c : kTables) EXPECT_TRUE(aliases.insert(c.alias).second) << "alias twice: " << c.alias;
  for (const auto& [alias, def] : read_) EXPECT_TRUE(aliases.count(alias)) << "record not transcribed: f" << alias;
  std::set<std::string> keys;
  for (const std::string& k : keys_) EXPECT_TRUE(keys.insert(k).second) << "key twice: " << k;
}

TEST_F(BuiltTables, FieldNamesAreShortUpperCaseAndDistinct) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.alias);
    // A field name's first blank must come at or before position 10, so the name fits the 10-byte
    // slot.
    for (const std::string& f : split(c.fields, "; ")) EXPECT_LE(f.find(' '), 10u) << f;
  }
  for (const auto& [alias, def] : read_) {
    SCOPED_TRACE(alias);
    std::set<std::string> seen;
    for (const std::string& slot : def.nameSlots) {
      // Each slot is 10 bytes: a name up to the first blank, then only blanks. The name starts
      // with an upper-case letter, holds only upper-case letters, digits and '_', and is not
      // repeated in the table.
      ASSERT_EQ(slot.size(), 10u);
      const size_t end = slot.find(' ');
      const std::string name = slot.substr(0, end);
      EXPECT_FALSE(name.empty());
      EXPECT_TRUE(end == std::string::npos || slot.find_first_not_of(' ', end) == std::string::npos) << slot;
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << slot;
      for (char ch : name)
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch)) ||
                    ch == '_')
            << slot;
      EXPECT_TRUE(seen.insert(name).second) << "field twice: " << name;
    }
  }
}

// Outside kCounted no NET_FLG field may appear. In a counted table it must be the last field and
// read exactly "NET_FLG c 1 0".
TEST_F(BuiltTables, TheChangeCounterEndsTheCountedTablesOnly) {
  for (const auto& [alias, def] : read_) {
    SCOPED_TRACE(alias);
    auto counter = std::find_if(def.fields.begin(), def.fields.end(),
                                [](const std::string& f) { return f.rfind("NET_FLG ", 0) == 0; });
    if (!kCounted.count(alias)) {
      EXPECT_EQ(counter, def.fields.end());
      continue;
    }
    ASSERT_NE(counter, def.fields.end());
    EXPECT_EQ(counter + 1, def.fields.end());
    EXPECT_EQ(*counter, "NET_FLG c 1 0");
  }
}

TEST_F(BuiltTables, OnlyTheSecondTransportIndexIsUnique) {
  int unique = 0;
  for (const auto& [alias, def] : read_)
    for (size_t i = 0; i < def.tags.size(); ++i) {
      // Flags are the last '|'-separated part. Only "u" and "d" are allowed, and the single "u"
      // must be index 2 of trs, position 1.
      const std::string flags = def.tags[i].substr(def.tags[i].rfind('|') + 1);
      EXPECT_TRUE(flags == "u" || flags == "d") << alias << " " << i + 1 << ": " << flags;
      if (flags != "u") continue;
      ++unique;
      EXPECT_EQ(alias, "trs");
      EXPECT_EQ(i, 1u);
    }
  EXPECT_EQ(unique, 1);
}

// The libraries are registered so that functions() knows every callable name. Every function in a
// key or condition must be known, and every other name must be a field of the same table. Each key
// must name at least one field, and an empty condition passes with no names.
TEST_F(BuiltTables, KeysAndConditionsNameOwnFieldsAndKnownFunctions) {
  registerStandardLibrary(rt_);
  registerLanguageFunctions(rt_);
  int checked = 0;
  for (const auto& [alias, def] : read_) {
    std::set<std::string> fields;
    for (const std::string& f : def.fields) fields.insert(f.substr(0, f.find(' ')));
    for (const std::string& tag : def.tags) {
      std::vector<std::string> parts = split(tag, "|");
      ASSERT_EQ(parts.size(), 4u) << alias << ": " << tag;
      for (const std::string& text : {parts[1], parts[2]}) {
        SCOPED_TRACE(alias + ": " + text);
        Names names = namesIn(text);
        for (const std::string& f : names.functions) EXPECT_TRUE(rt_.functions().contains(f)) << "function " << f;
        for (const std::string& n : names.others) EXPECT_TRUE(fields.count(n)) << "not a field: " << n;
        ++checked;
      }
      EXPECT_FALSE(namesIn(parts[1]).others.empty()) << alias << ": key without a field: " << parts[1];
    }
  }
  EXPECT_GT(checked, 0);
}

struct ScanCase {
  const char* text;
  const char* functions;  // upper case, joined by ","
  const char* others;
};

TEST(TableKeyScan, FindsNamesOutsideQuotesAndDottedWords) {
  // A call with a blank before '(' still counts as a function. Empty text gives two empty lists,
  // matching split("").
  const ScanCase cases[] = {
      {"tipo+codice", "", "TIPO,CODICE"},
      {R"(riga=="A".and.cdoc$"ACQ")", "", "RIGA,CDOC"},
      {"Str(Year(ddocum)%100,2)", "STR,YEAR", "DDOCUM"},
      {R"(!Empty(cparte).and.if(contip!="G",cdoc=='P'.or.x,.t.))", "EMPTY,IF", "CPARTE,CONTIP,CDOC,X"},
      {"upper (pr_name)", "UPPER", "PR_NAME"},
      {"", "", ""},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.text);
    Names names = namesIn(c.text);
    EXPECT_EQ(names.functions, split(c.functions, ","));
    EXPECT_EQ(names.others, split(c.others, ","));
  }
}

// The altered copies of a table source, each with one item changed: a
// field's name, type, length or decimals, a field left out, an index's file,
// key, condition, tag name or flags, an index left out, the file name, the
// driver, the exclusive flag. Each copy has a label for messages.
class Alterations {
 public:
  // Splits the source into lines and, line by line, appends to out_ the altered copies that the
  // line's keyword allows.
  explicit Alterations(const std::string& text) : lines_(split(text, "\n")) {
    for (size_t i = 0; i < lines_.size(); ++i) alter(i);
  }
  const std::vector<std::pair<std::string, std::string>>& all() const { return out_; }

 private:
  // Lines with no known keyword, such as comments and blanks, yield no copy. An index line yields
  // two copies: a changed file name, and one with the index line and the four lines after it
  // removed. Removing five lines assumes key, for, tag and flags follow it.
  void alter(size_t at) {
    const std::string& l = lines_[at];
    std::istringstream words(l);
    std::string first;
    words >> first;
    const std::string q = quoted(l);
    if (first == "field") return alterField(at, words);
    if (first == "index") {
      replace(at, 1, {requote(l, q + "x")}, "index file");
      return replace(at, 5, {}, "index left out");
    }
    if (first == "key") return replace(at, 1, {requote(l, q + "+tipo")}, "key");
    // An empty condition gets "!Empty(tipo)". Any other condition loses its first character, so
    // the copy always differs.
    if (first == "for") return replace(at, 1, {requote(l, q.empty() ? "!Empty(tipo)" : q.substr(1))}, "condition");
    if (first == "tag") return replace(at, 1, {requote(l, "T1")}, "tag name");
    // Flags switch between "u" and "d": anything other than "u" becomes "u".
    if (first == "flags") return replace(at, 1, {requote(l, q == "u" ? "d" : "u")}, "flags");
    if (first == "file") return replace(at, 1, {requote(l, q + "x")}, "file name");
    if (first == "driver") return replace(at, 1, {requote(l, "x")}, "driver");
    if (first == "exclusive") return replace(at, 1, {"exclusive 1"}, "exclusive");
  }

  // Writes five copies of the field line: renamed, retyped, one longer, one more decimal, and
  // removed.
  void alterField(size_t at, std::istringstream& words) {
    std::string name, type;
    int length = 0, decimals = 0;
    words >> name >> type >> length >> decimals;
    auto field = [](const std::string& n, const std::string& t, int len, int dec) {
      return "field " + n + " " + t + " " + std::to_string(len) + " " + std::to_string(dec);
    };
    std::string renamed = name;
    // The last letter switches between X and Y, so "CODICE" becomes "CODICX" and "TAX" becomes
    // "TAY", and the name always changes.
    renamed.back() = renamed.back() == 'X' ? 'Y' : 'X';
    replace(at, 1, {field(renamed, type, length, decimals)}, "name");
    // The type switches between C and N; any other type becomes C.
    replace(at, 1, {field(name, type == "C" ? "N" : "C", length, decimals)}, "type");
    replace(at, 1, {field(name, type, length + 1, decimals)}, "length");
    replace(at, 1, {field(name, type, length, decimals + 1)}, "decimals");
    replace(at, 1, {}, "field left out");
  }

  // A copy with `count` lines from `at` replaced by `with`.
  void replace(size_t at, size_t count, const std::vector<std::string>& with, const std::string& label) {
    // Lines at to at + count - 1 are dropped and with goes in their place, so an empty with
    // deletes them. The label carries the 1-based line.
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (i == at)
        for (const std::string& w : with) text += w + "\n";
      if (i < at || i >= at + count) text += lines_[i] + "\n";
    }
    out_.emplace_back(label + " (line " + std::to_string(at + 1) + ")", text);
  }

  static std::string quoted(const std::string& line) {
    const size_t first = line.find('"');
    // Takes the text between the first and the last quote: 'file "="x"+codaz"' gives '="x"+codaz'.
    // A line with no quote gives "".
    return first == std::string::npos ? "" : line.substr(first + 1, line.rfind('"') - first - 1);
  }
  static std::string requote(const std::string& line, const std::string& value) {
    // Keeps everything before the first quote and appends the new value in quotes; whatever
    // followed the old value's closing quote is dropped.
    return line.substr(0, line.find('"')) + "\"" + value + "\"";
  }

  std::vector<std::string> lines_;
  std::vector<std::pair<std::string, std::string>> out_;
};

// Reads a compiled definition back through the resource readers.
Definition readBack(Runtime& rt, const std::string& bytes) {
  // The bytes go to a memory file and are read from position 0 with their length as the end, so
  // trailing bytes show up as leftover.
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  EXPECT_TRUE(fs.writeAll("mem:definition", bytes, ec));
  files::File file = fs.open("mem:definition", files::kRead, ec);
  uint64_t position = 0;
  res::ResourceReader reader(file, position);
  return readDefinition(reader, bytes.size());
}

std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TableSourceAlterations, AreEachNoticedByTheComparison) {
  Runtime rt;
  size_t noticed = 0, made = 0;
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.alias);
    // made is the expected number of alterations: 5 per field, 6 per index (file, removal, key,
    // condition, tag, flags), and 3 for file, driver and exclusive.
    made += 5 * split(c.fields, "; ").size() + 6 * c.tags.size() + 3;  // per field, per index, head
    const std::string path = std::string(kTableSources) + c.alias + ".tab";
    const std::string text = readSource(path);
    ASSERT_FALSE(text.empty()) << path;
    // The unaltered source must reproduce its case exactly, so any difference in a copy comes from
    // its single alteration.
    EXPECT_TRUE(differences(c, readBack(rt, TableSource::compile(text, path).bytes())).empty());
    const Alterations alterations(text);
    for (const auto& [label, altered] : alterations.all()) {
      std::vector<std::string> diff;
      try {
        diff = differences(c, readBack(rt, TableSource::compile(altered, path).bytes()));
      } catch (const SourceError& e) {
        // A table of one field cannot lose it: the compiler's refusal notices it.
        if (label.starts_with("field left out") && split(c.fields, "; ").size() == 1) {
          ++noticed;
          continue;
        }
        ADD_FAILURE() << label << ": altered source refused: " << e.what();
        continue;
      }
      EXPECT_FALSE(diff.empty()) << label << " not noticed";
      noticed += !diff.empty();
    }
  }
  // Every alteration must be noticed, either as a difference or, for the one-field removal, as a
  // refusal. Equality also fails if Alterations skipped a line the count expects.
  EXPECT_EQ(noticed, made);
}

}  // namespace
}  // namespace kob::rescomp
