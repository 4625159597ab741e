// The program of a part's link check: it runs nothing; linking it with all
// of the part's objects shows whether the parts below it hold every symbol
// they use.
int main() { return 0; }
