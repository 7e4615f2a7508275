#!/usr/bin/perl
# Opens a table and its production index with Perl's XBase modules, lists every tag with its
# key type and expression, then walks each tag: the record numbers from the index, and the
# rows the table gives in the tag's order.
# Usage: xbase_walk.pl table.dbf table.mdx
use strict;
use warnings;
use XBase;
use XBase::Index;

my ($dbf_path, $mdx_path) = @ARGV;
my $table = XBase->new($dbf_path) or die XBase->errstr;
my $first = XBase::Index->new($mdx_path, dbf => $table) or die XBase->errstr;

open(my $raw, '<:raw', $mdx_path) or die "$mdx_path: $!";
for my $name ($first->tags) {
    my $index = XBase::Index->new($mdx_path, dbf => $table, tag => $name) or die XBase->errstr;
    my $tag = $index->{'tags'}{$name};
    seek($raw, $tag->{'header_page'} * 512 + 24, 0) or die;
    read($raw, my $expression, 221) == 221 or die "short tag header";
    $expression =~ s/\0.*//s;
    print "TAG\t$name\t$tag->{'key_type'}\t$expression\n";

    $index->prepare_select or die $index->errstr;
    while (my ($key, $recno) = $index->fetch) {
        print "KEY\t$recno\n";
    }
    my $cursor = $table->prepare_select_with_index([$mdx_path, $name], 'KOD', 'PORADI')
        or die $table->errstr;
    while (my @row = $cursor->fetch) {
        print "ROW\t$row[0]\t$row[1]\n";
    }
}
print "END\n";
