// The head of the program's own style sheets: an XSLT 1.0 sheet that turns a
// document into one HTML 4.01 page with the given title and the program's
// table style. A sheet is this head, its body and KOB_XSL_PAGE_TAIL, as one
// string literal: KOB_XSL_PAGE_HEAD("Titolo") "<h2>...</h2>" KOB_XSL_PAGE_TAIL.
#pragma once

#define KOB_XSL_PAGE_HEAD(title)                                                                              \
  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"                                                            \
  "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"                  \
  "<xsl:output method=\"html\" encoding=\"UTF-8\" doctype-public=\"-//W3C//DTD HTML 4.01//EN\"/>\n"        \
  "<xsl:template match=\"/\"><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "          \
  "charset=UTF-8\"/><title>" title "</title>"                                                               \
  "<style type=\"text/css\">body{font-family:sans-serif;font-size:10pt} table{border-collapse:collapse}"  \
  " td,th{border:1px solid #888;padding:2px 6px} th{background:#ddd}</style></head><body>\n"

#define KOB_XSL_PAGE_TAIL "</body></html></xsl:template></xsl:stylesheet>\n"
